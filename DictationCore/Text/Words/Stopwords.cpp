/*
 * Provides one shared, read-only set of common English words, built on the first call and handed
 * out by reference from then on.
 */
#include "DictationCore/Text/Words/Stopwords.h"

namespace quillotte {

const std::unordered_set<std::string>& Stopwords::words() {
    // Initialisation of a local static is thread-safe, so concurrent first calls build the set
    // once. Lookups match exact bytes and the entries are lower-case: "the" is found and "The" is
    // not, so callers need to lower-case a word first.
    static const std::unordered_set<std::string> set{
        "a", "about", "after", "again", "all", "also", "am", "an", "and", "any", "are", "as", "at",
        "be", "because", "been", "before", "being", "but", "by", "can", "could", "did", "do",
        "does", "doing", "done", "down", "each", "even", "for", "from", "get", "got", "had", "has",
        "have", "having", "he", "her", "here", "hers", "him", "his", "how", "i", "if", "in", "into",
        "is", "it", "its", "just", "like", "me", "more", "most", "my", "no", "not", "now", "of",
        "off", "on", "one", "only", "or", "other", "our", "out", "over", "own", "really", "said",
        "same", "say", "see", "she", "should", "so", "some", "such", "than", "that", "the", "their",
        "them", "then", "there", "these", "they", "thing", "things", "this", "those", "through",
        "to", "too", "up", "us", "very", "want", "was", "way", "we", "well", "were", "what", "when",
        "where", "which", "while", "who", "why", "will", "with", "would", "you", "your", "yours",
    };
    return set;
}

} // namespace quillotte
