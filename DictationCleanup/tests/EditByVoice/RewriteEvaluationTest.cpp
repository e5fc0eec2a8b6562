// Runs the rewrites of RewriteEvaluation.txt through the reply checks, with
// the application's thesaurus: every good reply replaces the selection,
// every bad one is refused, except where a case says what the checks give
// instead and why.
#include "DictationCleanup/EditByVoice/EditByVoiceTemplate.h"
#include "DictationCleanup/EditByVoice/RewriteFacts.h"
#include "Platform/Spelling/MythesThesaurus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace quillotte {
namespace {

// One block of the evaluation file. The gives and why fields are either both empty, for a case
// where the checks do what is wanted, or both filled, for a known exception. The line field holds
// where the block's "case" line stands, so that a failure can point back into the text file.
struct RewriteCase {
    std::string name;
    std::string selection;
    std::string instruction;
    std::string good;
    std::string bad;
    std::string gives;
    std::string why;
    int line = 0;
};

// Turns the two characters backslash and n into a line break, which lets a selection or reply of
// several lines fit on one line of the file. Any other backslash is copied as it stands, so there
// is no way to write a literal backslash followed by n.
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test comes before the look at the next character: a backslash that ends the
        // text has no follower and is simply copied.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A malformed line is a failure of its own, with its number.
std::vector<RewriteCase> readCases(const std::string& path) {
    std::ifstream file(path);
    // This expectation does not stop the function. With an unreadable file the loop reads nothing
    // and an empty list is returned, which the test's minimum count then reports too.
    EXPECT_TRUE(file) << "cannot read " << path;
    std::vector<RewriteCase> cases;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        // Tested before the search for a colon, so a case name may itself contain ": ".
        if (line.starts_with("case ")) {
            // The values go in by position, so this list must follow the order of the struct's
            // fields, with the line number last.
            cases.push_back({line.substr(5), {}, {}, {}, {}, {}, {}, number});
            continue;
        }
        // The split is at the first ": ", so a value may contain more of them: "good: Note: call"
        // gives the field good and the value "Note: call". A field line that comes before the
        // first case is reported as malformed, since there is no case to put it in.
        const std::size_t colon = line.find(": ");
        if (cases.empty() || colon == std::string::npos) {
            ADD_FAILURE() << path << ':' << number << ": expected \"case\" or \"field: value\"";
            continue;
        }
        // Taken anew for each line, because adding a case to the vector may move the earlier ones.
        // A field given twice in a case keeps its last value.
        RewriteCase& current = cases.back();
        const std::string field = line.substr(0, colon);
        const std::string value = unescaped(line.substr(colon + 2));
        if (field == "selection")
            current.selection = value;
        else if (field == "instruction")
            current.instruction = value;
        else if (field == "good")
            current.good = value;
        else if (field == "bad")
            current.bad = value;
        else if (field == "gives")
            current.gives = value;
        else if (field == "why")
            current.why = value;
        else
            ADD_FAILURE() << path << ':' << number << ": unknown field \"" << field << '"';
    }
    return cases;
}

// What the fact checks found, for a failure's message.
std::string factsOf(const std::string& reply, const RewriteCase& c, const platform::Thesaurus* thesaurus) {
    std::string out = "; added:";
    for (const std::string& w : RewriteFacts::addedFacts(reply, c.selection, c.instruction, thesaurus)) out += " " + w;
    out += "; dropped:";
    for (const std::string& w : RewriteFacts::droppedFacts(reply, c.selection, c.instruction)) out += " " + w;
    return out;
}

// The test compares this text with "accepted" and also prints it, so a refusal's text has to
// differ from that word; the "refused (" in front sees to it.
std::string verdict(const EditByVoiceTemplate::ReplyCheck& check) {
    return check.rejection ? "refused (" + std::string(caseName(*check.rejection)) + ")" : "accepted";
}

TEST(RewriteEvaluation, AcceptsTheGoodRepliesAndRefusesTheBadOnes) {
    const std::vector<RewriteCase> cases = readCases(QUILLOTTE_REWRITE_EVALUATION_FILE);
    // Without a minimum, an empty or truncated file would run few cases or none and still pass.
    EXPECT_GE(cases.size(), 30u);
    const auto thesaurus = platform::MythesThesaurus::shared();
    // Fatal, unlike the count above, because the loop hands the pointer to the checks.
    ASSERT_TRUE(thesaurus) << "the thesaurus (mythes-en-us) is not installed";
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.name + " (line " + std::to_string(c.line) + ")");
        // A fatal check inside the loop ends the whole test, so the cases after an incomplete one
        // are not run.
        ASSERT_FALSE(c.selection.empty() || c.instruction.empty() || c.good.empty() || c.bad.empty())
            << "a case needs a selection, an instruction, a good and a bad reply";
        ASSERT_TRUE(c.gives.empty() || c.gives == "good refused" || c.gives == "bad accepted")
            << "unknown gives \"" << c.gives << '"';
        EXPECT_EQ(c.gives.empty(), c.why.empty()) << "gives and why come together";
        const auto good = EditByVoiceTemplate::checkReply(c.good, c.selection, c.instruction, thesaurus.get());
        const auto bad = EditByVoiceTemplate::checkReply(c.bad, c.selection, c.instruction, thesaurus.get());
        // With an empty gives the right side is true and the good reply must be accepted. With
        // "good refused" it is false and the reply must be refused, so an exception that no longer
        // holds fails here until its gives and why lines are removed.
        EXPECT_EQ(verdict(good) == "accepted", c.gives != "good refused")
            << "good reply " << verdict(good) << factsOf(c.good, c, thesaurus.get());
        // The mirror image: the bad reply must be refused, unless the case says "bad accepted",
        // and then it must be accepted.
        EXPECT_EQ(verdict(bad) != "accepted", c.gives != "bad accepted")
            << "bad reply " << verdict(bad) << factsOf(c.bad, c, thesaurus.get());
    }
}

} // namespace
} // namespace quillotte
