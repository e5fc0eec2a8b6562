/*
 * Resolves spoken emoji names to emoji text and presents the same names in titled groups. One flat
 * constant list feeds both views: a table of run lengths cuts it into consecutive groups, and the
 * name map takes it row by row without regard to groups. Each view is built by the first call that
 * asks for it and then shared by reference. A lookup lower-cases the query and goes to the map, so
 * the list itself has to be written in lower case. Adding or removing a row also means adjusting a
 * run length, while the map follows by itself.
 */
#include "DictationCore/Text/Cues/EmojiVocabulary.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Normalization.h"

#include <array>
#include <cstddef>

namespace quillotte {
namespace {

// One row of the list. The views point at string literals, which live as long as the program, so
// the table can be constexpr and needs no allocation. Several rows may share an emoji ("clap" and
// "clapping" both give 👏), but a name belongs in one row. A name containing a capital would appear
// in its group and yet never be found by emoji(), which lowers the query and not the key.
struct NamedEmoji {
    std::string_view name;
    std::string_view emoji;
};

// A run of rows, given by length alone. Its start is implied by the lengths before it, so the
// order of the spans matters as much as their counts.
struct GroupSpan {
    std::string_view title;
    std::size_t count;
};

// The counts add up to the length of the list: 38 + 73 + 34 + 78 + 55 + 5 = 283 rows. Faces
// therefore start at row 38 and hearts at row 111. Nothing checks this at compile time. If a row
// is added to the faces while 73 stays, the last face slides into the hearts, each later group
// shifts by one and the final row drops out of the groups, though byName() still has it. A total
// above the number of rows would read past the end of the array.
constexpr std::array<GroupSpan, 6> kGroups{{
    {"Hands and people", 38},
    {"Faces", 73},
    {"Hearts and marks", 34},
    {"Things, work and food", 78},
    {"Weather, places and animals", 55},
    {"Time and the clock", 5},
}};

// One flat list in group order; the groups above take consecutive runs of it.
// Twenty-nine of the emoji carry the emoji presentation selector U+FE0F.
constexpr NamedEmoji kNamedEmoji[] = {
    // Hands and people
    {"thumbs up", "👍"},
    {"thumbs down", "👎"},
    {"clap", "👏"},
    {"clapping", "👏"},
    {"wave", "👋"},
    {"waving", "👋"},
    {"raised hands", "🙌"},
    {"folded hands", "🙏"},
    {"pray", "🙏"},
    {"praying", "🙏"},
    {"thank you", "🙏"},
    {"ok hand", "👌"},
    {"okay hand", "👌"},
    {"peace", "✌\uFE0F"},
    {"peace sign", "✌\uFE0F"},
    {"victory", "✌\uFE0F"},
    {"crossed fingers", "🤞"},
    {"fingers crossed", "🤞"},
    {"flexed biceps", "💪"},
    {"muscle", "💪"},
    {"point right", "👉"},
    {"point left", "👈"},
    {"point up", "☝\uFE0F"},
    {"point down", "👇"},
    {"handshake", "🤝"},
    {"writing hand", "✍\uFE0F"},
    {"salute", "🫡"},
    {"saluting face", "🫡"},
    {"shrug", "🤷"},
    {"facepalm", "🤦"},
    {"face palm", "🤦"},
    {"high five", "🙌"},
    {"fist", "✊"},
    {"raised fist", "✊"},
    {"eyes", "👀"},
    {"brain", "🧠"},
    {"ear", "👂"},
    {"baby", "👶"},
    // Faces
    {"smile", "😄"},
    {"smiling face", "🙂"},
    {"smiley", "🙂"},
    {"smiley face", "🙂"},
    {"rolling eyes", "🙄"},
    {"eye roll", "🙄"},
    {"eyes rolling", "🙄"},
    {"tongue", "😛"},
    {"sticking tongue out", "😛"},
    {"grin", "😁"},
    {"grinning", "😀"},
    {"laughing", "😆"},
    {"tears of joy", "😂"},
    {"crying laughing", "😂"},
    {"rolling on the floor", "🤣"},
    {"wink", "😉"},
    {"winking face", "😉"},
    {"blush", "😊"},
    {"smiling eyes", "😊"},
    {"heart eyes", "😍"},
    {"kiss", "😘"},
    {"blowing a kiss", "😘"},
    {"hug", "🤗"},
    {"hugging face", "🤗"},
    {"thinking", "🤔"},
    {"thinking face", "🤔"},
    {"raised eyebrow", "🤨"},
    {"neutral face", "😐"},
    {"expressionless", "😑"},
    {"smirk", "😏"},
    {"unamused", "😒"},
    {"relieved", "😌"},
    {"pensive", "😔"},
    {"sleepy", "😪"},
    {"sleeping", "😴"},
    {"sleeping face", "😴"},
    {"worried", "😟"},
    {"frowning", "☹\uFE0F"},
    {"confused", "😕"},
    {"sad", "😢"},
    {"crying", "😢"},
    {"sobbing", "😭"},
    {"loudly crying", "😭"},
    {"screaming", "😱"},
    {"fearful", "😨"},
    {"cold sweat", "😰"},
    {"sweat smile", "😅"},
    {"angry", "😠"},
    {"pouting", "😡"},
    {"rage", "😡"},
    {"exploding head", "🤯"},
    {"sunglasses", "😎"},
    {"cool face", "😎"},
    {"nerd face", "🤓"},
    {"star struck", "🤩"},
    {"party face", "🥳"},
    {"pleading face", "🥺"},
    {"melting face", "🫠"},
    {"upside down", "🙃"},
    {"zipper mouth", "🤐"},
    {"shushing face", "🤫"},
    {"face with monocle", "🧐"},
    {"woozy", "🥴"},
    {"nauseated", "🤢"},
    {"sick", "🤒"},
    {"mask", "😷"},
    {"ghost", "👻"},
    {"skull", "💀"},
    {"alien", "👽"},
    {"robot", "🤖"},
    {"clown", "🤡"},
    {"poop", "💩"},
    {"pile of poo", "💩"},
    // Hearts and marks
    {"heart", "❤\uFE0F"},
    {"red heart", "❤\uFE0F"},
    {"blue heart", "💙"},
    {"green heart", "💚"},
    {"yellow heart", "💛"},
    {"purple heart", "💜"},
    {"orange heart", "🧡"},
    {"black heart", "🖤"},
    {"white heart", "🤍"},
    {"broken heart", "💔"},
    {"sparkling heart", "💖"},
    {"two hearts", "💕"},
    {"heart hands", "🫶"},
    {"fire", "🔥"},
    {"sparkles", "✨"},
    {"star", "⭐\uFE0F"},
    {"glowing star", "🌟"},
    {"hundred", "💯"},
    {"one hundred", "💯"},
    {"check mark", "✅"},
    {"tick", "✅"},
    {"cross mark", "❌"},
    {"x mark", "❌"},
    {"warning", "⚠\uFE0F"},
    {"question mark", "❓"},
    {"exclamation mark", "❗\uFE0F"},
    {"prohibited", "🚫"},
    {"no entry", "⛔\uFE0F"},
    {"recycling", "♻\uFE0F"},
    {"bell", "🔔"},
    {"no bell", "🔕"},
    {"speech balloon", "💬"},
    {"thought balloon", "💭"},
    {"zzz", "💤"},
    // Things, work and food
    {"rocket", "🚀"},
    {"bulb", "💡"},
    {"light bulb", "💡"},
    {"hammer", "🔨"},
    {"wrench", "🔧"},
    {"gear", "⚙\uFE0F"},
    {"nut and bolt", "🔩"},
    {"link", "🔗"},
    {"paperclip", "📎"},
    {"pushpin", "📌"},
    {"round pushpin", "📍"},
    {"pencil", "✏\uFE0F"},
    {"memo", "📝"},
    {"note", "📝"},
    {"book", "📖"},
    {"books", "📚"},
    {"newspaper", "📰"},
    {"calendar", "📅"},
    {"clipboard", "📋"},
    {"folder", "📁"},
    {"chart increasing", "📈"},
    {"chart decreasing", "📉"},
    {"bar chart", "📊"},
    {"money", "💰"},
    {"money bag", "💰"},
    {"dollar", "💵"},
    {"credit card", "💳"},
    {"gem", "💎"},
    {"key", "🔑"},
    {"lock", "🔒"},
    {"unlock", "🔓"},
    {"shield", "🛡\uFE0F"},
    {"magnifying glass", "🔍"},
    {"telephone", "☎\uFE0F"},
    {"mobile phone", "📱"},
    {"laptop", "💻"},
    {"desktop computer", "🖥\uFE0F"},
    {"keyboard", "⌨\uFE0F"},
    {"printer", "🖨\uFE0F"},
    {"battery", "🔋"},
    {"plug", "🔌"},
    {"camera", "📷"},
    {"video camera", "📹"},
    {"microphone", "🎤"},
    {"headphone", "🎧"},
    {"headphones", "🎧"},
    {"musical note", "🎵"},
    {"film", "🎬"},
    {"envelope", "✉\uFE0F"},
    {"inbox", "📥"},
    {"outbox", "📤"},
    {"package", "📦"},
    {"gift", "🎁"},
    {"balloon", "🎈"},
    {"party popper", "🎉"},
    {"confetti", "🎊"},
    {"trophy", "🏆"},
    {"medal", "🏅"},
    {"target", "🎯"},
    {"dart", "🎯"},
    {"dice", "🎲"},
    {"puzzle piece", "🧩"},
    {"coffee", "☕\uFE0F"},
    {"tea", "🍵"},
    {"beer", "🍺"},
    {"wine", "🍷"},
    {"champagne", "🍾"},
    {"cake", "🍰"},
    {"birthday cake", "🎂"},
    {"pizza", "🍕"},
    {"burger", "🍔"},
    {"taco", "🌮"},
    {"apple", "🍎"},
    {"banana", "🍌"},
    {"bread", "🍞"},
    {"cheese", "🧀"},
    {"popcorn", "🍿"},
    {"salt", "🧂"},
    // Weather, places and animals
    {"sun", "☀\uFE0F"},
    {"sunny", "☀\uFE0F"},
    {"cloud", "☁\uFE0F"},
    {"rain", "🌧\uFE0F"},
    {"snow", "❄\uFE0F"},
    {"snowflake", "❄\uFE0F"},
    {"rainbow", "🌈"},
    {"lightning", "⚡\uFE0F"},
    {"high voltage", "⚡\uFE0F"},
    {"ocean wave", "🌊"},
    {"sea", "🌊"},
    {"earth", "🌍"},
    {"globe", "🌍"},
    {"moon", "🌙"},
    {"seedling", "🌱"},
    {"tree", "🌳"},
    {"flower", "🌸"},
    {"cherry blossom", "🌸"},
    {"rose", "🌹"},
    {"four leaf clover", "🍀"},
    {"cactus", "🌵"},
    {"house", "🏠"},
    {"office", "🏢"},
    {"hospital", "🏥"},
    {"school", "🏫"},
    {"car", "🚗"},
    {"bus", "🚌"},
    {"train", "🚆"},
    {"bike", "🚲"},
    {"bicycle", "🚲"},
    {"airplane", "✈\uFE0F"},
    {"plane", "✈\uFE0F"},
    {"ship", "🚢"},
    {"anchor", "⚓\uFE0F"},
    {"dog", "🐶"},
    {"cat", "🐱"},
    {"mouse", "🐭"},
    {"fox", "🦊"},
    {"bear", "🐻"},
    {"panda", "🐼"},
    {"penguin", "🐧"},
    {"bird", "🐦"},
    {"owl", "🦉"},
    {"fish", "🐟"},
    {"whale", "🐳"},
    {"dolphin", "🐬"},
    {"turtle", "🐢"},
    {"snake", "🐍"},
    {"unicorn", "🦄"},
    {"bee", "🐝"},
    {"bug", "🐛"},
    {"butterfly", "🦋"},
    {"snail", "🐌"},
    {"sheep", "🐑"},
    {"horse", "🐴"},
    // Time and the clock
    {"hourglass", "⏳"},
    {"stopwatch", "⏱\uFE0F"},
    {"alarm clock", "⏰"},
    {"watch", "⌚\uFE0F"},
    {"calendar spiral", "🗓\uFE0F"},
};

} // namespace

// Order counts: two groups with the same names in a different sequence are unequal. Titles and
// names go through canonicallyEqual, not a plain byte comparison.
bool operator==(const EmojiVocabulary::EmojiGroup& a, const EmojiVocabulary::EmojiGroup& b) {
    // The size check has to come before the loop, which indexes both vectors by the positions of
    // the first.
    if (!canonicallyEqual(a.title, b.title) || a.names.size() != b.names.size()) return false;
    for (std::size_t i = 0; i < a.names.size(); ++i)
        if (!canonicallyEqual(a.names[i], b.names[i])) return false;
    return true;
}

// The function-local static is initialised once even when threads race to the first call, and the
// reference stays valid until static destruction at exit. The names are copied into owned strings,
// so callers don't depend on the list's views.
const std::vector<EmojiVocabulary::EmojiGroup>& EmojiVocabulary::groups() {
    static const std::vector<EmojiGroup> groups = [] {
        std::vector<EmojiGroup> out;
        // Runs on across the groups and is never reset; this is what turns bare counts into
        // positions. After the first group it stands at 38, the row of "smile".
        std::size_t next = 0;
        for (const auto& span : kGroups) {
            EmojiGroup group{std::string(span.title), {}};
            // The emoji of the row is left out here; a caller that wants it passes the name to
            // emoji().
            for (std::size_t i = 0; i < span.count; ++i) group.names.emplace_back(kNamedEmoji[next++].name);
            out.push_back(std::move(group));
        }
        return out;
    }();
    return groups;
}

// Built apart from groups(), so neither needs the other to have run first. It covers the whole
// list whatever the group counts say. Iteration order is unspecified; use groups() where the
// display order matters.
const std::unordered_map<std::string, std::string>& EmojiVocabulary::byName() {
    static const std::unordered_map<std::string, std::string> table = [] {
        std::unordered_map<std::string, std::string> out;
        // emplace leaves an existing key alone, so if a name were listed twice the earlier row
        // would win, while groups() would show both.
        for (const auto& entry : kNamedEmoji) out.emplace(entry.name, entry.emoji);
        return out;
    }();
    return table;
}

// "Thumbs Up" is lowered to "thumbs up" and gives 👍. "hearts" gives nothing although "heart" is
// listed, and an empty name gives nothing because no row has one. The result is a copy that the
// caller owns.
std::optional<std::string> EmojiVocabulary::emoji(std::string_view name) {
    const auto& table = byName();
    // find() rather than operator[]: the shared table is const, and an unknown name must not add
    // an entry to it.
    const auto found = table.find(lowercased(name));
    if (found == table.end()) return std::nullopt;
    return found->second;
}

} // namespace quillotte
