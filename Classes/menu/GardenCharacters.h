// The characters of the 66 plant names as the garden book and the listening game use them: each
// one where it stands in a name, its voice ("w_N_k.mp3" of its series) and its writing frames,
// with the stroke data beside them.
#pragma once

#include <string>
#include <vector>

#include "commonClasses/Common/Plants.h"

struct CharacterSlot {
    const PlantEntry* plant = nullptr;
    int position = 0;       // in the name, from 0
    std::string character;  // one UTF-8 code point
};

// Every character of every name, plant by plant in series order: 147 of them.
const std::vector<CharacterSlot>& characterSlots();
// The slots of one plant's name.
std::vector<const CharacterSlot*> slotsOfPlant(const PlantEntry& plant);

// "w_N_k.mp3": N the plant's number in its series, k the character's in the name, from 1.
std::string characterVoice(const CharacterSlot& slot);
// The voice is on the device (vegetable1's ship with the app, the others come in the voice packs).
bool hasCharacterVoice(const CharacterSlot& slot);
// "<folder><stem without _>/<stem>" of the character's writing frames: packaged for the three
// plants that ship with the app, else in the storage folder `storage` (ending in "/").
std::string characterFramePrefix(const CharacterSlot& slot, const std::string& storage);

// The slot to say `character` with: `preferred` when its voice is here, else the first slot of the
// same character whose voice is; null when no voice of it is on the device.
const CharacterSlot* voicedSlotOf(const std::string& character, const CharacterSlot* preferred = nullptr);
// The slot to write `character` from: `preferred` when its stroke data is here, else the first slot
// of the same character whose data is; null when none is.
const CharacterSlot* writableSlotOf(const std::string& character, const std::string& storage,
                                    const CharacterSlot* preferred = nullptr);
