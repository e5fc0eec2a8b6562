/*
 * Fixes the exact text that dictionary terms and snippets are exported as, and what the importers
 * accept in return. Exports come as comma-separated text or as JSON. An import gives either a
 * report, holding the accepted rows and messages about entries left out, or one error for the
 * whole file. Both readers skip duplicates and entries without a usable key, but a badly shaped
 * JSON entry fails the whole file, while the text reader judges line by line. Written forms and
 * messages are compared literally, so a change of spacing or wording fails here.
 */
#include "DictationCore/Personalization/DictionaryPortability.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quillotte {
namespace {

using P = DictionaryPortability;

std::vector<PortableTerm> sampleTerms() {
    // After the three texts the values are starred, enabled, learned and the use count. The cells
    // cover what the text writer must treat specially: separators, quotes, a tab, a line break and
    // leading formula characters. Learned stays false throughout, since the text form would lose
    // it and the round trip would no longer compare equal.
    return {
        {"Kelvo", "Kelvo Labs", "k E l v oU", true, true, false, 12},
        {"a,b", "say \"hi\"", "", false, false, false, -3},
        {"Café; tab\there", "multi\nline", "", false, true, false, 0},
        {"=SUM(A1:A2)", "+1 555", "-x", false, true, false, 1},
        {"@handle", "'quoted", "", true, true, false, 0},
        {"e-mail/path", "", "", false, true, false, 0},
    };
}

std::vector<PortableSnippet> sampleSnippets() {
    return {{"sig", "Best,\nRenée", true}, {"addr", "1 Main St, \"Apt\" 2", false}, {"minus", "-5 degrees", true}};
}

TEST(DictionaryPortability, PlainTextTermsWrittenForm) {
    EXPECT_EQ(P::plainTextTerms({}), "term,replacement,pronunciation,starred,enabled,uses\n");
    EXPECT_EQ(P::plainTextSnippets({}), "trigger,expansion,enabled\n");
    // A cell is quoted when it holds a comma, semicolon, tab, quote or line break, and inner
    // quotes are doubled; plain spaces need no quoting. A leading =, +, -, @ or apostrophe gets an
    // extra apostrophe. The apostrophe itself is included so that the reader can take one off and
    // still return "'quoted" unchanged.
    EXPECT_EQ(P::plainTextTerms(sampleTerms()),
              "term,replacement,pronunciation,starred,enabled,uses\n"
              "Kelvo,Kelvo Labs,k E l v oU,true,true,12\n"
              "\"a,b\",\"say \"\"hi\"\"\",,false,false,-3\n"
              "\"Café; tab\there\",\"multi\nline\",,false,true,0\n"
              "'=SUM(A1:A2),'+1 555,'-x,false,true,1\n"
              "'@handle,''quoted,,true,true,0\n"
              "e-mail/path,,,false,true,0\n");
}

TEST(DictionaryPortability, JsonWrittenForm) {
    // One entry with mixed flags shows which value lands under which key. Keys are written in
    // alphabetical order with a space on both sides of the colon, and the slash in "a/b" is
    // escaped.
    const auto json = P::jsonTerms({{"a/b", "", "", true, false, true, 7}});
    ASSERT_TRUE(json);
    EXPECT_EQ(*json,
              "[\n"
              "  {\n"
              "    \"isEnabled\" : false,\n"
              "    \"isLearned\" : true,\n"
              "    \"isStarred\" : true,\n"
              "    \"pronunciation\" : \"\",\n"
              "    \"replacement\" : \"\",\n"
              "    \"term\" : \"a\\/b\",\n"
              "    \"usageCount\" : 7\n"
              "  }\n"
              "]");
    // The byte FF never occurs in UTF-8, so the text cannot be written as JSON. Exporting can
    // therefore fail, and callers have to test the result before using it.
    EXPECT_EQ(P::jsonSnippets({{"x\xFF", "y", true}}).error(), PortabilityError::badJSON);
}

TEST(DictionaryPortability, RoundTripsInBothFormats) {
    // The plain-text form does not carry the learned flag.
    const auto terms = sampleTerms();
    auto plain = P::importTermsText(P::plainTextTerms(terms));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rows, terms);
    EXPECT_TRUE(plain->skipped.empty());
    EXPECT_EQ(P::plainTextTerms(plain->rows), P::plainTextTerms(terms)) << "byte for byte";

    auto learned = terms;
    // Only the JSON form carries this flag, so it is set on a copy after the plain-text half has
    // been checked.
    learned[0].isLearned = true;
    const auto json = P::jsonTerms(learned);
    ASSERT_TRUE(json);
    auto fromJson = P::importTerms(*json);
    ASSERT_TRUE(fromJson);
    EXPECT_EQ(fromJson->rows, learned);
    // Writing the imported rows again must give the same text, so repeated export and import does
    // not drift. Both sides are results, and json was already found to hold a value.
    EXPECT_EQ(P::jsonTerms(fromJson->rows), json);

    const auto snippets = sampleSnippets();
    auto plainSnippets = P::importSnippetsText(P::plainTextSnippets(snippets));
    ASSERT_TRUE(plainSnippets);
    EXPECT_EQ(plainSnippets->rows, snippets);
    EXPECT_EQ(P::plainTextSnippets(plainSnippets->rows), P::plainTextSnippets(snippets));
    const auto snippetJson = P::jsonSnippets(snippets);
    ASSERT_TRUE(snippetJson);
    auto jsonSnippets = P::importSnippets(*snippetJson);
    ASSERT_TRUE(jsonSnippets);
    EXPECT_EQ(jsonSnippets->rows, snippets);
    EXPECT_EQ(P::jsonSnippets(jsonSnippets->rows), snippetJson);
}

// The reader splits on the separator and quote bytes even when a combining
// mark follows them: a cell that begins with one comes back from the
// plain-text form as it was written, bare or quoted.
TEST(DictionaryPortability, CellsBeginningWithACombiningMarkRoundTrip) {
    // The replacement needs no quotes, so its combining mark comes directly after a bare comma.
    const std::vector<PortableTerm> terms{{"cafe", "\u0301b", "", false, true, false, 2}};
    const auto readTerms = P::importTermsText(P::plainTextTerms(terms));
    ASSERT_TRUE(readTerms);
    EXPECT_EQ(readTerms->rows, terms);
    // The comma and quotes inside this expansion force it to be quoted, which puts the combining
    // mark directly after the opening quote.
    const std::vector<PortableSnippet> snippets{{"sig", "\u0301 first, then \"more\"", true}};
    const auto readSnippets = P::importSnippetsText(P::plainTextSnippets(snippets));
    ASSERT_TRUE(readSnippets);
    EXPECT_EQ(readSnippets->rows, snippets);
}

TEST(DictionaryPortability, FormulaCellsAreGuardedForSpreadsheets) {
    const std::string text = P::plainTextTerms({{"=HYPERLINK(\"http://x\")", "-2+3", "", false, true, false, -4}});
    // The header line is cut off before comparing. The apostrophe goes inside the quotes, as the
    // first character of the cell's content. The use count -4 gets none, although the text "-2+3"
    // does: only the text columns are guarded.
    EXPECT_EQ(text.substr(text.find('\n') + 1), "\"'=HYPERLINK(\"\"http://x\"\")\",'-2+3,,false,true,-4\n");
    // A hand-made file without the guard reads as it stands.
    auto bare = P::importTermsText("=cmd,@x\n");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->rows[0].term, "=cmd");
    EXPECT_EQ(bare->rows[0].replacement, "@x");
}

// One separator is chosen for the text, and a comma beats a tab: "a\tb,c" splits into "a\tb" and
// "c". Even a comma inside quotes counts for that choice, so "x,y" followed by a tab and z stays a
// single cell. CRLF and a lone CR both end a line, an unclosed quote runs to the end of the text,
// and a quote in mid-cell still hides separators: ab"c,d"e reads as abc,de.
TEST(DictionaryPortability, SeparatorsQuotesAndLineEnds) {
    // clang-format off
    const struct { const char* name; std::string text; std::vector<std::string> terms; std::vector<std::string> replacements; } rows[] = {
        {"tabs",              "term\treplacement\nKelvo\tKelvo Labs\n",      {"Kelvo"},        {"Kelvo Labs"}},
        {"tabAndComma",       "a\tb,c\n",                                    {"a\tb"},         {"c"}},
        {"quotedCommaCounts", "\"x,y\"\tz\n",                                {"x,y\tz"},       {""}},
        {"semicolons",        "kelvo;Kelvo Labs\r\nzorbex;Zorbex\r",         {"kelvo", "zorbex"}, {"Kelvo Labs", "Zorbex"}},
        {"openQuoteRunsOn",   "ab,\"cd\nef",                                 {"ab"},           {"cd\nef"}},
        {"quoteInsideCell",   "ab\"c,d\"e,f\n",                              {"abc,de"},       {"f"}},
        {"blankLinesSkipped", "\n , \nkelvo\n\n",                            {"kelvo"},        {""}},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto report = P::importTermsText(row.text);
        ASSERT_TRUE(report);
        // An assertion that stops the test is needed here, because the loop below indexes the
        // report by the expected count.
        ASSERT_EQ(report->rows.size(), row.terms.size());
        for (std::size_t i = 0; i < row.terms.size(); ++i) {
            EXPECT_EQ(report->rows[i].term, row.terms[i]);
            EXPECT_EQ(report->rows[i].replacement, row.replacements[i]);
        }
    }
    auto snippet = P::importSnippetsText("trigger,expansion\r\nsig,\"Best,\r\nRen\"\n");
    ASSERT_TRUE(snippet);
    // The CRLF inside the quoted expansion comes back as a plain line feed, and with no third cell
    // the snippet is enabled.
    EXPECT_EQ(snippet->rows, (std::vector<PortableSnippet>{{"sig", "Best,\nRen", true}}));
}

TEST(DictionaryPortability, TermRowsAndSkipMessages) {
    const std::string file = "Term,Replacement\n"
                             "Café,cafe\n"
                             "\n"
                             "cafe\n"
                             " ,x\n"
                             "---\n" +
                             std::string(61, 'k') + "\n" + std::string(60, 'k') + ",,,starred,no,+12\n" +
                             "e-mail,,,Y,,7.0\n"
                             "email\n"
                             "plain,,,,, 7 \n";
    auto report = P::importTermsText(file);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->skipped, (std::vector<std::string>{"Line 3: already in the file.", "Line 4: no term.",
                                                         "Line 5: no letters or digits in the term.",
                                                         "Line 6: longer than 60 characters.",
                                                         "Line 9: already in the file."}));
    ASSERT_EQ(report->rows.size(), 4u);
    EXPECT_EQ(report->rows[0], (PortableTerm{"Café", "cafe", "", false, true, false, 0}));
    // Sixty characters is still allowed, while the 61 of the row before it are refused. The
    // remaining cells show "starred" read as true, "no" as false and "+12" as 12.
    EXPECT_EQ(report->rows[1], (PortableTerm{std::string(60, 'k'), "", "", true, false, false, 12}));
    // The count here was "7.0", which is no whole number and so becomes 0 without the row being
    // skipped.
    EXPECT_EQ(report->rows[2], (PortableTerm{"e-mail", "", "", true, false, false, 0}))
        << "an empty fifth cell is present and false";
    EXPECT_EQ(report->rows[3].usageCount, 7);

    // A first term that is a column name is lost as a header row.
    auto uses = P::importTermsText("Uses\nkelvo\n");
    ASSERT_TRUE(uses);
    EXPECT_EQ(uses->rows.size(), 1u);
    // With the header row gone nothing is left, so the result is an error and not an empty report.
    EXPECT_EQ(P::importTermsText("uses\n").error(), PortabilityError::noRows);
}

TEST(DictionaryPortability, UsageCountsAndFlags) {
    // clang-format off
    const struct { const char* cell; std::int64_t count; } counts[] = {
        {"12", 12}, {"+12", 12}, {"-3", -3}, {" 7 ", 7}, {"7.0", 0}, {"1 000", 0}, {"", 0}, {"+-3", 0},
        {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN}, {"9223372036854775808", 0},
    };
    // clang-format on
    for (const auto& row : counts) {
        SCOPED_TRACE(row.cell);
        // Five semicolons put the tested value in the sixth cell, the use count. Spaces around a
        // number are accepted, but a value that does not parse gives 0. So does one past the
        // 64-bit range: 9223372036854775807 is kept, while one more yields 0 and is not clamped.
        auto report = P::importTermsText(std::string("kelvo;;;;;") + row.cell + "\n");
        ASSERT_TRUE(report);
        EXPECT_EQ(report->rows[0].usageCount, row.count);
    }
    // Case and surrounding spaces are ignored. A word outside the accepted set is simply false, so
    // "2" and even "enabled" do not switch a flag on.
    for (const char* yes : {"true", "YES", " 1 ", "y", "Starred", "on"}) EXPECT_TRUE(P::isTrueWord(yes)) << yes;
    for (const char* no : {"", "no", "false", "2", "enabled"}) EXPECT_FALSE(P::isTrueWord(no)) << no;
    auto fourCells = P::importTermsText("kelvo,,,starred\n");
    ASSERT_TRUE(fourCells);
    EXPECT_TRUE(fourCells->rows[0].isStarred);
    // The row ends before the enabled cell, and an absent cell means enabled. An empty one means
    // disabled, as the "e-mail" row in the test above shows.
    EXPECT_TRUE(fourCells->rows[0].isEnabled);
}

TEST(DictionaryPortability, SnippetRows) {
    const std::string file = "trigger,expansion,enabled\n"
                             "sig,Best\n"
                             "nothing,\n"
                             "!!,bang\n" +
                             std::string(61, 't') + ",x\n" + "long," + std::string(4001, 'e') + "\n" +
                             "SIG,again,no\n"
                             "off,text,off\n";
    auto report = P::importSnippetsText(file);
    ASSERT_TRUE(report);
    // "!!" has no letter or digit, so it counts as a missing trigger and shares the message for a
    // missing expansion. The limits are 60 characters for a trigger and 4000 for an expansion,
    // each exceeded here by one. "SIG" repeats "sig" because case is ignored, and the first of the
    // two is kept.
    EXPECT_EQ(report->skipped,
              (std::vector<std::string>{"Line 3: a snippet needs a trigger and an expansion.",
                                        "Line 4: a snippet needs a trigger and an expansion.",
                                        "Line 5: the trigger is longer than 60 characters.",
                                        "Line 6: the expansion is longer than 4000 characters.",
                                        "Line 7: already in the file."}));
    EXPECT_EQ(report->rows, (std::vector<PortableSnippet>{{"sig", "Best", true}, {"off", "text", false}}));
    // When the rows are all skipped the caller gets noRows, and the reasons for the skips are not
    // returned.
    EXPECT_EQ(P::importSnippetsText("!!,bang\n").error(), PortabilityError::noRows);
}

TEST(DictionaryPortability, WholeFileFailures) {
    EXPECT_EQ(P::importTermsText("").error(), PortabilityError::noRows);
    EXPECT_EQ(P::importTermsText("\n\n , ,\n").error(), PortabilityError::noRows);
    // The bytes are checked as text before the JSON is judged: the stray lead byte C3 gives
    // notText, where a mere syntax error would give badJSON.
    EXPECT_EQ(P::importTerms("[{\"term\":\"x\xC3\"}]").error(), PortabilityError::notText);
    EXPECT_EQ(P::importSnippets("\xFF\xFE[]").error(), PortabilityError::notText);
    // A plain-text export saved as Latin-1 ("Café", "Grüße") or UTF-16 would
    // import with its letters replaced: refused whole, in the pane's words.
    EXPECT_EQ(P::importTermsText("term,replacement\nCaf\xE9,Cafe\n").error(), PortabilityError::notText);
    // The literal is split because a hex escape takes in as many hex digits as follow it: the "e"
    // joined to DF would become part of the number.
    EXPECT_EQ(P::importSnippetsText("gr\xFC\xDF,Gr\xFC\xDF" "e aus Berlin\n").error(), PortabilityError::notText);
    // The length 10 has to be given, since building from the pointer alone would stop at the first
    // zero byte, after "k".
    EXPECT_EQ(P::importTermsText(std::string("\xFF\xFEk\0e\0l\0\n\0", 10)).error(), PortabilityError::notText);
    // clang-format off
    for (const char* bad : {
             "{}", "", "not json", "[1]", "[{\"term\":\"a\"}]",
             R"([{"isEnabled":true,"isStarred":false,"pronunciation":"","replacement":"","term":"a","usageCount":1}])",
             R"([{"isEnabled":true,"isLearned":false,"isStarred":false,"pronunciation":"","replacement":"","term":"a","usageCount":"1"}])",
             R"([{"isEnabled":true,"isLearned":false,"isStarred":false,"pronunciation":"","replacement":"","term":"a","usageCount":1.5}])",
             R"([{"isEnabled":1,"isLearned":false,"isStarred":false,"pronunciation":"","replacement":"","term":"a","usageCount":1}])",
             R"([{"isEnabled":true,"isLearned":false,"isStarred":false,"pronunciation":"","replacement":"","term":"a","usageCount":18446744073709551615}])",
         }) {
        SCOPED_TRACE(bad);
        // One bad entry rejects the file. The long rows each break a single rule: a missing
        // isLearned, a count given as a string, a fractional count, a number in place of a flag,
        // and a count too large for a signed 64-bit integer.
        EXPECT_EQ(P::importTerms(bad).error(), PortabilityError::badJSON);
    }
    // clang-format on
    EXPECT_EQ(P::importSnippets(R"([{"trigger":"a","expansion":"b"}])").error(), PortabilityError::badJSON);
    // This entry is well formed, so the file is not badJSON. Its term has no letter or digit,
    // though, and once it is skipped no row remains.
    EXPECT_EQ(P::importTerms(R"([{"isEnabled":true,"isLearned":false,"isStarred":false,"pronunciation":"",)"
                             R"("replacement":"","term":"!!","usageCount":1}])")
                  .error(),
              PortabilityError::noRows);
    EXPECT_EQ(P::importTerms("[]").error(), PortabilityError::noRows);
    // Deeply nested input is rejected, not a crash.
    EXPECT_EQ(P::importTerms(std::string(100000, '[') + std::string(100000, ']')).error(), PortabilityError::badJSON);

    EXPECT_EQ(message(PortabilityError::notText), "That file is not plain text.");
    EXPECT_EQ(message(PortabilityError::noRows), "That file has no entries in it.");
    EXPECT_EQ(message(PortabilityError::badJSON), "That file is not a dictionary or snippet export.");
}

// A JSON entry is taken as decoded: nothing is trimmed, and snippets meet no
// length limit; keys still find empty terms and duplicates.
TEST(DictionaryPortability, JsonEntriesAreTakenAsDecoded) {
    // Builds one entry in which only the term and pronunciation vary. Both go through dump, which
    // adds the quotes and escapes; the doubled braces are how fmt writes literal ones. The "extra"
    // key must be ignored, and the replacement has outer blanks to show they are kept.
    const auto term = [](const std::string& text, std::string pronunciation = "") {
        return fmt::format(R"({{"isEnabled":true,"isLearned":true,"isStarred":false,"pronunciation":{},)"
                           R"("replacement":" Kelvo Labs\t","term":{},"usageCount":5,"extra":[1]}})",
                           nlohmann::json(pronunciation).dump(), nlohmann::json(text).dump());
    };
    const std::string file = "[" + term("  kelvo ", " k E l ") + "," + term(std::string(61, 'k')) + "," +
                             term("KELVO") + "," + term("   ") + "," + term("---") + "]";
    auto report = P::importTerms(file);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->rows,
              (std::vector<PortableTerm>{{"  kelvo ", " Kelvo Labs\t", " k E l ", false, true, true, 5}}));
    // Entries are numbered from 1. "KELVO" repeats "  kelvo " because the key ignores case and
    // outer spaces even though the stored term keeps both. "---" is reported as no term here,
    // where the text reader has a message of its own for it.
    EXPECT_EQ(report->skipped,
              (std::vector<std::string>{"Entry 2: longer than 60 characters.", "Entry 3: already in the file.",
                                        "Entry 4: no term.", "Entry 5: no term."}));

    const std::string snippets =
        "[" + fmt::format(R"({{"trigger":" sig ","expansion":"{}","isEnabled":true}})", "Best") + "," +
        fmt::format(R"({{"trigger":"{}","expansion":"{}","isEnabled":false}})", std::string(61, 't'),
                    std::string(4001, 'e')) +
        "," + R"({"trigger":"!!","expansion":"x","isEnabled":true})" + "," +
        R"({"trigger":"big","expansion":"","isEnabled":true})" + "," +
        R"({"trigger":"SIG","expansion":"y","isEnabled":true})" + "]";
    auto snippetReport = P::importSnippets(snippets);
    ASSERT_TRUE(snippetReport);
    EXPECT_EQ(
        snippetReport->rows,
        (std::vector<PortableSnippet>{{" sig ", "Best", true}, {std::string(61, 't'), std::string(4001, 'e'), false}}));
    EXPECT_EQ(snippetReport->skipped, (std::vector<std::string>{"Entry 3: a snippet needs a trigger and an expansion.",
                                                                "Entry 4: a snippet needs a trigger and an expansion.",
                                                                "Entry 5: already in the file."}));
}

// The snippets pane keeps an expansion as it was typed: a trailing space to
// go on typing after it, an indented address. A JSON export brings it back
// unchanged.
TEST(DictionaryPortability, AJsonExportBringsTheExpansionBackAsTyped) {
    // The last expansion is made of spaces only. It must not be taken for an empty one, which
    // would be skipped.
    const std::vector<PortableSnippet> snippets = {
        {"dear", "Dear ", true}, {"addr", "\t12 Rue Lepic\n\t75018 Paris", true}, {"gap", "  ", false}};
    const auto file = P::jsonSnippets(snippets);
    ASSERT_TRUE(file);
    auto report = P::importSnippets(*file);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->rows, snippets);
    EXPECT_TRUE(report->skipped.empty());
}

TEST(DictionaryPortability, PronunciationsCheckedAlikeInBothReaders) {
    // The set knows k, E and l, so "k E l" passes while "z Q" fails. It is passed by pointer and
    // is optional; without one, pronunciations are taken as they are.
    const PhonemeSymbolSet set{"en-US", {"k", "E", "l"}};
    auto plain = P::importTermsText("kelvo,,k E l\nzorbex,,z Q\n", &set);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rows[0].pronunciation, "k E l");
    EXPECT_EQ(plain->rows[1].pronunciation, "") << "the term is kept, its pronunciation dropped";
    EXPECT_TRUE(plain->skipped.empty());

    // The writer does no checking of its own, so the unknown symbols reach the file and it is the
    // JSON reader that has to drop them.
    const auto file = P::jsonTerms({{"zorbex", "", "z Q", false, true, false, 0}});
    ASSERT_TRUE(file);
    auto json = P::importTerms(*file, &set);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->rows[0].pronunciation, "");
    EXPECT_EQ(P::importTermsText("zorbex,,z Q\n")->rows[0].pronunciation, "z Q") << "unchecked without a set";
}

} // namespace
} // namespace quillotte
