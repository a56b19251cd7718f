// The sprite table and the allocator.
#include "display/sprite.h"

#include <cstring>
#include <new>

// Owns the sprite records through a table of pointers indexed by id, where null marks a free id.
// Allocating and putting back both free the id's present record first, and freeing stops its
// script thread before the delete, so the thread hook runs while the record is still in the table.
SpriteTableState gSprites;
SpriteThreadHooks SpriteHooks{};

Sprite* SPRget(int id) {
    if (id < 0 || id >= SpriteCount) return nullptr;
    return gSprites.SpriteTable[static_cast<size_t>(id)];
}

Sprite* SPRalloc(int id) {
    if (id < 0 || id >= SpriteCount) return nullptr;
    // Runs before the allocation, so a failed one leaves the id free; pointers to the old record
    // are invalid from here on.
    SPRfree(id);
    Sprite* sprite = new (std::nothrow) Sprite{};
    if (!sprite) return nullptr;
    sprite->target = DrawingPage;
    sprite->groupOut = 0xFFFFFFFFu;
    sprite->groupIn = 0xFFFFFFFFu;
    sprite->drawFlags = 0x10003;
    sprite->posScale = 1.0f;
    sprite->zoomX = sprite->zoomY = sprite->zoomZ = 1.0f;
    sprite->toneLevel = 255;
    sprite->alpha = 255;
    sprite->colourKey = NoColourKey;
    gSprites.SpriteTable[static_cast<size_t>(id)] = sprite;
    return sprite;
}

Sprite* SPRfree(int id) {
    Sprite* sprite = SPRget(id);
    if (!sprite) return nullptr;
    SPRanimStop(id);
    delete sprite;
    gSprites.SpriteTable[static_cast<size_t>(id)] = nullptr;
    return nullptr;
}

Sprite* SPRsetAside(int id) {
    Sprite* record = SPRget(id);
    if (record) gSprites.SpriteTable[static_cast<size_t>(id)] = nullptr;
    return record;
}

void SPRputBack(int id, Sprite* record) {
    if (id < 0 || id >= SpriteCount) return;
    SPRfree(id);
    gSprites.SpriteTable[static_cast<size_t>(id)] = record;
}

void SPRreset() {
    for (int id = 0; id < SpriteCount; ++id) SPRfree(id);
    gSprites = {};
}

void SPRanimStop(int id) {
    const int first = id == -1 ? 0 : id;
    // For id -1 the loop ends at 1499, so the main script context at 1500 keeps running.
    const int last = id == -1 ? MainContextId - 1 : id;
    for (int i = first; i <= last; ++i) {
        Sprite* sprite = SPRget(i);
        if (!sprite) continue;
        sprite->fileName[0] = '\0';
        sprite->scriptSlot = 0;
        sprite->pc = 0;
        if (SpriteHooks.threadStopped) SpriteHooks.threadStopped(i);
    }
}
