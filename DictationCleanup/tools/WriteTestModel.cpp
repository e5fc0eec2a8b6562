// quillotte-write-test-model: writes a small generated GGUF model whose
// greedy answer to any prompt is ANSWER, for the tests of quillotte-tidy.
//
//   quillotte-write-test-model FILE.gguf ANSWER

#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quillotte-write-test-model FILE.gguf ANSWER\n";
        return 2;
    }
    quillotte::testing::GeneratedLanguageModel::writeScripted(argv[1], argv[2]);
    return 0;
}
