#pragma once

namespace ludora {

/// The kind of keys an on-screen keyboard would offer for a text.
enum class SysKeyboardType {
    defaultType = 0,
    asciiCapable = 1,
    numbersAndPunctuation = 2,
    url = 3,
    numberPad = 4,
    phonePad = 5,
    namePhonePad = 6,
    emailAddress = 7,
};

/// How the keyboard would look.
enum class SysKeyboardAppearance { defaultAppearance = 0, alert = 1 };

/// Which letters the keyboard would start in capitals.
enum class SysTextAutocapitalizationType { none = 0, words = 1, sentences = 2, allCharacters = 3 };

/// Whether the keyboard may correct what is typed.
enum class SysTextAutocorrectionType { defaultType = 0, no = 1, yes = 2 };

/// What the Return key says.
enum class SysReturnKeyType { defaultType = 0, go = 1, join = 3, next = 4, route = 5, search = 6, send = 7, done = 9 };

/// How a text wants to be typed. The toolkit draws no keyboard of its own and types with a
/// hardware one, so these are kept for the keyboard to report; secure entry alone changes the
/// field (its text shows as dots and cannot be copied).
struct SysTextInputTraits {
    SysKeyboardType keyboardType = SysKeyboardType::defaultType;
    SysKeyboardAppearance keyboardAppearance = SysKeyboardAppearance::defaultAppearance;
    SysTextAutocapitalizationType autocapitalizationType = SysTextAutocapitalizationType::sentences;
    SysTextAutocorrectionType autocorrectionType = SysTextAutocorrectionType::defaultType;
    SysReturnKeyType returnKeyType = SysReturnKeyType::defaultType;
    bool secureTextEntry = false;
};

} // namespace ludora
