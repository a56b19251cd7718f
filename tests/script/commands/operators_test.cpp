// The operator and built-in handlers run as the interpreter runs them: the
// operands on the value stack, a cursor over them, one result pushed.
#include "platform/window/input.h"
#include "script/commands/operators.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <initializer_list>

#include "script/command_table.h"
#include "script/shared/random.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace {

// The cast keeps the bit pattern, so a negative operand travels as its two's complement, -1 as
// 0xFFFFFFFF.
VmEntry num(int32_t v) { return VmEntry{0, 0, KindInt, static_cast<uint32_t>(v)}; }
// The entry carries the cell's number, not its content; the kind picks the table and whether the
// cell holds a float.
VmEntry ref(uint16_t kind, uint32_t n) { return VmEntry{0, 0, kind, n}; }

// Runs record `index` over the operands; returns the entry it left on top.
VmEntry run(int index, std::initializer_list<VmEntry> operands) {
    // Operands are laid from entry 0 up, matching the cursor's start of 0 below.
    gVm.ValueStack.count = 0;
    for (const VmEntry& e : operands) gVm.ValueStack.entries[static_cast<size_t>(gVm.ValueStack.count++)] = e;
    ArgCursor cursor{0, static_cast<uint8_t>(operands.size()), static_cast<uint16_t>(index), 0};
    // The operands are popped before the handler runs, but their entries stay in the array and the
    // cursor still reaches them. The result is pushed onto entry 0, over the first operand, so a
    // handler must read its operands before it pushes. With two operands the count goes 2, 0, 1.
    gVm.ValueStack.count -= cursor.count;
    CommandTable[static_cast<size_t>(index)].exec(&cursor);
    // A fatal assertion is not possible here because gtest allows it only in functions returning
    // void.
    EXPECT_EQ(gVm.ValueStack.count, 1) << CommandTable[static_cast<size_t>(index)].name;
    return gVm.ValueStack.entries[0];
}

// Meant for one, two or four operands: the default branch reads four, so a list of three or none
// must not come here. Handlers without operands are called through run().
int32_t value(int index, std::initializer_list<int32_t> operands) {
    switch (operands.size()) {
        case 1: return static_cast<int32_t>(run(index, {num(*operands.begin())}).value);
        case 2: return static_cast<int32_t>(run(index, {num(operands.begin()[0]), num(operands.begin()[1])}).value);
        default: return static_cast<int32_t>(run(index, {num(operands.begin()[0]), num(operands.begin()[1]),
                                                          num(operands.begin()[2]), num(operands.begin()[3])}).value);
    }
}

// The operand list only points at an array that lives as long as the Case it initialises. Keep the
// cases in place and go over them by reference, since a copy that outlives them would point at
// nothing.
struct Case {
    int index;
    std::initializer_list<int32_t> operands;
    int32_t result;
};

TEST(Operators, ArithmeticComparisonsAndBits) {
    // Division truncates toward zero, so 7 / -2 is -3, and the remainder takes the sign of the
    // dividend, so -7 % 2 is -1. The two right shifts differ on negatives: -8 is 0xFFFFFFF8, which
    // shifted logically by 1 gives 0x7FFFFFFC. "%BitMask(" clears the bits of its second operand:
    // 0xFF without 0x0F is 0xF0.
    const Case cases[] = {
        {10, {-7}, -7},                 // unary +
        {11, {0}, -1},                  // ~
        {12, {5}, 0},  {12, {0}, 1},    // !
        {13, {INT_MIN}, INT_MIN},       // unary - keeps the smallest value
        {16, {0x10000, 0x10000}, 0},    // low 32 bits of the product
        {17, {7, -2}, -3},
        {18, {-7, 2}, -1},
        {19, {INT_MAX, 1}, INT_MIN},    // wraps
        {20, {INT_MIN, 1}, INT_MAX},
        {5, {100, 5}, 105},             // "[" adds the index
        {21, {1, 33}, 2},               // count modulo 32
        {22, {-8, 1}, -4},              // arithmetic
        {51, {-8, 1}, 2147483644},      // "%BitSHR(": logical
        {50, {3, 4}, 48},               // "%BitSHL(" is "<<"
        {23, {2, 2}, 1}, {24, {2, 2}, 0}, {25, {-1, 0}, 0}, {26, {0, -1}, 1},
        {27, {4, 4}, 1}, {28, {4, 4}, 0},
        {29, {6, 3}, 2}, {30, {6, 3}, 5}, {31, {6, 3}, 7},
        {32, {3, 0}, 0}, {32, {3, -2}, 1},
        {33, {0, -1}, 1}, {33, {0, 0}, 0},
        {44, {0xFF, 0x0F}, 0xF0},       // "%BitMask("
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.index, c.operands), c.result) << CommandTable[static_cast<size_t>(c.index)].name;
}

// Both a zero divisor and INT_MIN / -1 are undefined in C++ and trap on x86, so the handlers must
// settle them before dividing.
TEST(Operators, DivisionFaultsNeverTrap) {
    EXPECT_EQ(value(17, {5, 0}), 0);
    EXPECT_EQ(value(18, {5, 0}), 0);
    EXPECT_EQ(value(17, {INT_MIN, -1}), INT_MIN);
    EXPECT_EQ(value(18, {INT_MIN, -1}), 0);
}

TEST(Operators, BuiltInGeometry) {
    // The angle built-in takes x, then y, and scales half a turn to 32767: a quarter is 16383.5,
    // cut to 16383, and an eighth 8191.75, cut to 8191. Sine and cosine count 65536 to the turn,
    // so 16384 is their exact quarter. The root of a negative number is 0.
    const Case cases[] = {
        {47, {0, 1}, 16383},  {47, {-1, 0}, 32767}, {47, {0, -1}, -16383}, {47, {1, 1}, 8191}, {47, {0, 0}, 0},
        {48, {3, 4}, 5},      {48, {-3, -4}, 5},
        {49, {15}, 3},        {49, {-4}, 0},        {49, {16}, 4},
        {45, {16384, 100}, 100},  {46, {32768, 100}, -100}, {45, {0, 100}, 0}, {46, {16384, 100}, 0},
        {45, {8192, 1000}, 707},  {45, {-16384, 3}, -3},  // truncated toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.index, c.operands), c.result) << CommandTable[static_cast<size_t>(c.index)].name;
}

TEST(Operators, ReferencesAndAssignment) {
    gRegisters.Register.fill(0);
    gVm.LocalRegister.fill(0);
    // Locals are 64 cells per thread in one table, so local 2 of thread 1500 is cell 96002.
    gVm.RunningThread = 1500;
    const VmEntry g = run(15, {num(100)});
    EXPECT_EQ(g.kind, KindGlobal);
    EXPECT_EQ(g.value, 100u);
    EXPECT_EQ(run(14, {num(3)}).kind, KindLocal);

    EXPECT_EQ(static_cast<int32_t>(run(34, {ref(KindGlobal, 7), num(42)}).value), 42);
    EXPECT_EQ(gRegisters.Register[7], 42);
    // The integer is converted to a float and its bits are stored in the integer cell; a plain
    // copy would leave 3 instead of the pattern of 3.0f.
    run(34, {ref(KindGlobalFloat, 8), num(3)});
    EXPECT_EQ(gRegisters.Register[8], static_cast<int32_t>(std::bit_cast<uint32_t>(3.0f)));
    run(34, {ref(KindLocal, 2), num(-9)});
    EXPECT_EQ(gVm.LocalRegister[1500 * 64 + 2], -9);
    run(34, {ref(KindLocalFloat, 3), num(1)});
    EXPECT_EQ(gVm.LocalRegister[1500 * 64 + 3], static_cast<int32_t>(std::bit_cast<uint32_t>(1.0f)));
    // Cells outside the tables and operands that name no cell store nothing.
    EXPECT_EQ(static_cast<int32_t>(run(34, {ref(KindGlobal, 5000), num(1)}).value), 1);
    run(34, {ref(KindLocal, 64), num(1)});
    EXPECT_EQ(gVm.LocalRegister[1501 * 64 - 64 + 0], 0);
    // The left operand is a plain 7, not a reference. Taken for global 7 it would overwrite the 42
    // stored above.
    run(34, {num(7), num(5)});
    EXPECT_EQ(gRegisters.Register[7], 42);
    // The reader of a reference gets the cell's value.
    EXPECT_EQ(static_cast<int32_t>(run(19, {ref(KindGlobal, 7), num(1)}).value), 43);
}

TEST(Operators, PassKeepsTheOperandAsItCame) {
    const VmEntry s{1, 0, KindString, 24};
    const VmEntry out = run(4, {s, num(9)});
    EXPECT_EQ(out.kind, KindString);
    EXPECT_EQ(out.flags, 1);
    EXPECT_EQ(out.value, 24u);
    // Unary + hands the reference on unresolved, so its result still names a cell.
    EXPECT_EQ(run(10, {ref(KindGlobal, 3)}).kind, KindGlobal);
    EXPECT_EQ(run(4, {}).kind, KindInt);  // "()" gives 0
}

TEST(Operators, RandomBuiltInsDrawFromTheirGenerators) {
    gRandom.RandomState2 = 0;
    EXPECT_EQ(value(39, {100}), 46);
    EXPECT_EQ(value(39, {0}), 0);
    // The draws above moved the state, so it is set back to make the next result repeatable.
    gRandom.RandomState2 = 0;
    EXPECT_EQ(value(39, {-1}), 55500748);  // n is unsigned: 0xFFFFFFFF, two draws
    // 5489 is the standard default seed of MT19937, whose first output is 3499211612; modulo 1000
    // that leaves 612.
    RNDmtSeed(5489);
    EXPECT_EQ(value(40, {1000}), static_cast<int32_t>(3499211612u % 1000));
    EXPECT_EQ(value(40, {0}), 0);
}

TEST(Operators, InputBuiltInsReadTheInputView) {
    gInput.OPinput = {120, 80, 0x80, 0x00, 0x30};
    EXPECT_EQ(run(35, {}).value, 120u);
    EXPECT_EQ(run(36, {}).value, 80u);
    EXPECT_EQ(run(37, {}).value, 0x80u);
    EXPECT_EQ(run(38, {}).value, 0u);
    EXPECT_EQ(run(43, {}).value, 0x30u);
    EXPECT_EQ(run(42, {}).value, 0u);
    // The rectangle is x, y, width, height. With the pointer at 120, 80, a width of 21 covers x
    // 100 to 120, while 20 ends at 119. The left and top edges belong to it, as the 1 by 1 case
    // shows.
    EXPECT_EQ(value(41, {100, 50, 21, 31}), 1);
    EXPECT_EQ(value(41, {100, 50, 20, 31}), 0);  // the right edge is outside
    EXPECT_EQ(value(41, {100, 50, 21, 30}), 0);  // the bottom edge too
    EXPECT_EQ(value(41, {120, 80, 1, 1}), 1);
    // The input view is global, so it is cleared for the tests that follow.
    gInput.OPinput = {};
}

TEST(Operators, StatementEndEmptiesTheStack) {
    gVm.ValueStack.count = 5;
    // The handler is called directly because run() expects one result on the stack, and this one
    // must leave none.
    ArgCursor cursor{0, 0, 3, 0};
    CommandTable[3].exec(&cursor);
    EXPECT_EQ(gVm.ValueStack.count, 0);
}

}  // namespace
