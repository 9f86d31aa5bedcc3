#include "ludora/host/device/SysDeviceFacts.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysDictionaryFile.h"

namespace ludora {

namespace {

void readInt(const SysDictionary& dictionary, const char* key, int& field) {
    if (auto found = dictionary.find(key); found != dictionary.end() && found->second.isNumber())
        field = static_cast<int>(found->second.int64Value());
}

void readText(const SysDictionary& dictionary, const char* key, std::string& field) {
    if (auto found = dictionary.find(key); found != dictionary.end() && found->second.string())
        field = *found->second.string();
}

void readRestriction(const SysDictionary& dictionary, const char* key, SysRestrictionValue& field) {
    int value = static_cast<int>(field);
    readInt(dictionary, key, value);
    field = value == 2 ? SysRestrictionValue::Forbidden : SysRestrictionValue::Allowed;
}

const SysDictionary* member(const SysDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.dictionary();
}

} // namespace

SysDeviceFacts SysDeviceFacts::current() {
    auto dictionary = SysReadDictionaryFile(SysDeviceFolder() / "device.json");
    return fromDictionary(dictionary.value_or(SysDictionary{}));
}

SysDeviceFacts SysDeviceFacts::fromDictionary(const SysDictionary& dictionary) {
    SysDeviceFacts facts;
    if (auto found = dictionary.find("tablet"); found != dictionary.end() && found->second.strictBool())
        facts.isTablet = *found->second.strictBool();
    if (const auto* screen = member(dictionary, "screen")) {
        readInt(*screen, "width", facts.screenWidth);
        readInt(*screen, "height", facts.screenHeight);
        readInt(*screen, "scale", facts.screenScale);
        facts.screenScale = facts.screenScale >= 2 ? 2 : 1;
    }
    readText(dictionary, "model", facts.model);
    readText(dictionary, "productVersion", facts.productVersion);
    readText(dictionary, "buildVersion", facts.buildVersion);
    readInt(dictionary, "builtAgainstVersion", facts.builtAgainstVersion);
    if (const auto* restrictions = member(dictionary, "restrictions")) {
        readRestriction(*restrictions, "multiplayer", facts.multiplayer);
        readRestriction(*restrictions, "addingFriends", facts.addingFriends);
        readRestriction(*restrictions, "installingApps", facts.installingApps);
    }
    return facts;
}

SysRestrictionValue SysDeviceFacts::restriction(SysRestriction setting) const {
    switch (setting) {
    case SysRestriction::Multiplayer:
        return multiplayer;
    case SysRestriction::AddingFriends:
        return addingFriends;
    case SysRestriction::InstallingApps:
        return installingApps;
    }
    return SysRestrictionValue::Allowed;
}

} // namespace ludora
