// Starting a state record afresh where plain assignment cannot: a record that
// holds atomics or threads shared with workers is destroyed and made again in
// place (its member initialisers give the start values), once the module has
// joined its workers.
#pragma once

#include <memory>

// Destroys the record and value-initialises a new one at the same address.
template <class Record>
void STATErenew(Record& record) {
    std::destroy_at(&record);
    std::construct_at(&record);
}
