/*
 * Cuts the plant names in kPlants into one-character slots, once, and answers every lookup from
 * that shared list. Voice names and frame paths are worked out from a slot's plant and position on
 * demand. The two searches test files on each call, so their answer can change as files arrive.
 */
#include "menu/GardenCharacters.h"

#include <cstdio>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/Plants.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/file_utils.h"
#include "practice/StrokeCharacter.h"

namespace {

// The bytes of the UTF-8 code point that starts with `lead`.
std::size_t codePointBytes(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    return 4;
}

std::vector<CharacterSlot> makeSlots() {
    std::vector<CharacterSlot> out;
    for (const PlantEntry& plant : kPlants) {
        const std::string name = plant.chineseName ? plant.chineseName : "";
        int position = 0;
        for (std::size_t at = 0; at < name.size() && position < 3;) {
            // 黄 starts with 0xE9, which gives 3 bytes; the minimum keeps a name cut off
            // mid-character from moving `at` past its end.
            const std::size_t bytes = std::min(codePointBytes((unsigned char)name[at]), name.size() - at);
            out.push_back({&plant, position++, name.substr(at, bytes)});
            at += bytes;
        }
    }
    return out;
}

}  // namespace

const std::vector<CharacterSlot>& characterSlots() {
    // Never changed after it is built, so pointers to its slots stay valid while the program runs.
    static const std::vector<CharacterSlot> slots = makeSlots();
    return slots;
}

// Plants are matched by address: pass the entry of kPlants itself, since a copy finds no slots.
std::vector<const CharacterSlot*> slotsOfPlant(const PlantEntry& plant) {
    std::vector<const CharacterSlot*> out;
    for (const CharacterSlot& slot : characterSlots())
        if (slot.plant == &plant) out.push_back(&slot);
    return out;
}

std::string characterVoice(const CharacterSlot& slot) {
    // Two ints of up to 11 characters, 7 fixed ones and the terminator make exactly 30.
    char name[30];
    std::snprintf(name, sizeof name, "w_%d_%d.mp3", slot.plant->index + 1, slot.position + 1);
    return name;
}

bool hasCharacterVoice(const CharacterSlot& slot) {
    const char* path =
        AudioManager::shareInstance()->getPath(slot.plant->series, characterVoice(slot).c_str());
    return path && engine::FileUtils::shared()->isFileReadable(path);
}

std::string characterFramePrefix(const CharacterSlot& slot, const std::string& storage) {
    const char* stem = slot.plant->syllableStems[slot.position];
    const std::string folder =
        std::string("Images/") + AppPreference::getOptionName(slot.plant->series) + "/";
    // A stem "a_b" ends the path in "ab/a_b": only the folder loses the underscore.
    return (picturesShipWithApp(slot.plant->series, slot.plant->index) ? "" : storage) + folder +
           DataCenter::replaceStr(stem ? stem : "", "_", "", -1) + "/" + (stem ? stem : "");
}

const CharacterSlot* voicedSlotOf(const std::string& character, const CharacterSlot* preferred) {
    if (preferred && preferred->character == character && hasCharacterVoice(*preferred)) return preferred;
    for (const CharacterSlot& slot : characterSlots())
        if (slot.character == character && &slot != preferred && hasCharacterVoice(slot)) return &slot;
    return nullptr;
}

const CharacterSlot* writableSlotOf(const std::string& character, const std::string& storage,
                                    const CharacterSlot* preferred) {
    auto writable = [&storage](const CharacterSlot& slot) {
        return engine::FileUtils::shared()->isFileReadable(
            strokeDataPath(characterFramePrefix(slot, storage)));
    };
    // `preferred` is tried first and skipped in the scan, which saves a second file check.
    if (preferred && preferred->character == character && writable(*preferred)) return preferred;
    for (const CharacterSlot& slot : characterSlots())
        if (slot.character == character && &slot != preferred && writable(slot)) return &slot;
    return nullptr;
}
