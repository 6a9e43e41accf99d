// SPDX-License-Identifier: MIT
// The text-file layer's line reader, which takes whole runs of bytes from its buffer,
// against the reader that takes one character at a time.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "generated_lines.h"
#include "io/run_state.h"
#include "io/text_file.h"
#include "platform/clock.h"
#include "reference_line_reader.h"
#include "support/fake_memory.h"
#include "support/memory_files.h"

namespace verbalix::detail {
namespace {

// With noteTabs, the reader that also tells whether a piece may hold a tab; a piece it
// says holds none must hold none. With sources, the reader that also tells where a piece
// lies in the input buffer; the buffer must hold the piece's bytes there, as long as no
// read has filled it again. `sourced` counts the pieces that were given one.
std::vector<reference::Piece> readPieces(const std::string& data, std::size_t bufferSize,
                                         bool noteTabs = false, bool sources = false,
                                         std::size_t* sourced = nullptr) {
    test::MemoryFiles files;
    test::FakeMemory memory;
    SettableClock clock{TimeOfDay{}};
    RunState state({files, memory, clock}, RunOptions{bufferSize, false, 0});
    files.files["in"] = data;
    openForReading(state, state.inputText, "in");
    std::vector<reference::Piece> pieces;
    Line line;
    while (!inputAtEnd(state) && pieces.size() <= data.size()) {
        bool mayHoldTab = true;
        PieceSource source;
        const LinePiece piece = sources ? (noteTabs ? readInputLine(state, line, mayHoldTab, source)
                                                    : readInputLine(state, line, source))
                                        : (noteTabs ? readInputLine(state, line, mayHoldTab)
                                                    : readInputLine(state, line));
        if (!mayHoldTab) {
            EXPECT_EQ(line.view().find('\t'), std::string_view::npos) << line.str();
        }
        const TextFile& input = state.inputText;
        if (source.bytes != nullptr && source.read == input.reads) {
            const char* buffer = input.buffer.data();
            EXPECT_TRUE(source.bytes >= buffer &&
                        source.bytes + line.length() <= buffer + input.buffer.size());
            EXPECT_EQ(std::string_view(source.bytes, static_cast<std::size_t>(line.length())),
                      line.view());
            if (sourced != nullptr) ++*sourced;
        }
        pieces.push_back({line.str(), piece == LinePiece::more});
    }
    EXPECT_EQ(takeIoStatus(state), 0);
    return pieces;
}

// Random bytes, dense in line ends, blanks, tabs and the bytes of UTF-8 characters, with
// runs long enough to be broken.
std::string randomData(std::mt19937& random) {
    static constexpr std::string_view kBytes =
        "\r\n\r\n  \t\txy\xff\xc3\xa9\xe2\x82\xac\xf0\x9d\x84";
    std::string data;
    const int pieces = static_cast<int>(random() % 40);
    for (int i = 0; i < pieces; ++i) {
        const unsigned kind = random() % 8;
        if (kind == 0) {
            data += std::string(200 + random() % 150, 'w');
        } else if (kind == 1) {
            data += std::string(random() % 300, 'w') + ' ' + std::string(random() % 300, 'v');
        } else if (kind == 2) {
            for (auto n = random() % 120; n > 0; --n) data += "\xc3\xa9\xe2\x82\xac";
        } else {
            data += kBytes[random() % kBytes.size()];
        }
    }
    if (random() % 10 == 0) data.insert(random() % (data.size() + 1), 1, '\x1a');
    return data;
}

TEST(LineReader, TakesTheLinesACharacterByCharacterReaderTakes) {
    std::mt19937 random(6);
    std::vector<std::string> inputs{"",
                                    "\x1a",
                                    "a\r\n\r\nb",
                                    std::string(255, 'x') + "\r\n",
                                    std::string(254, 'x') + " yz\n",
                                    std::string(600, 't'),
                                    std::string(254, 'x') + "\xe2\x82\xac" + std::string(9, 'y')};
    inputs.push_back(test::generatedText(8, 300));
    for (int i = 0; i < 400; ++i) inputs.push_back(randomData(random));
    for (const std::string& data : inputs) {
        const std::vector<reference::Piece> expected = reference::referencePieces(data);
        for (std::size_t bufferSize : {1, 2, 15, 16, 17, 128, 65536}) {
            for (const bool noteTabs : {false, true}) {
                for (const bool sources : {false, true}) {
                    ASSERT_TRUE(readPieces(data, bufferSize, noteTabs, sources) == expected)
                        << "buffer " << bufferSize << " tabs " << noteTabs << " sources "
                        << sources;
                }
            }
        }
    }
}

// Where the whole input fits the buffer, every piece of it lies there in one run, long
// lines' pieces too, except one whose line end may still follow when the buffer is
// refilled after it.
TEST(LineReader, TellsWhereEveryPieceOfABufferLies) {
    const std::string data = std::string(300, 'x') + "\r\n" + std::string(254, 'y') + " " +
                             std::string(600, 'z') + "\nshort\r\n\r\nlast";
    std::size_t sourced = 0;
    const std::vector<reference::Piece> pieces = readPieces(data, 65536, true, true, &sourced);
    EXPECT_EQ(sourced, pieces.size());
}

// The usual line, read in one run, is looked at: a tab anywhere before its end (and only
// there) says it may hold one.
TEST(LineReader, TellsWhichUsualLinesHoldNoTab) {
    test::MemoryFiles files;
    test::FakeMemory memory;
    SettableClock clock{TimeOfDay{}};
    RunState state({files, memory, clock}, RunOptions{65536, false, 0});
    const std::string longWithTab = std::string(70, 'x') + "\t" + std::string(100, 'y');
    files.files["in"] = "plain\r\n" + longWithTab + "\r\nno tab here\r\n\ttab first\nlast\t";
    openForReading(state, state.inputText, "in");
    std::vector<bool> mayHoldTab;
    Line line;
    while (!inputAtEnd(state)) {
        bool holds = false;
        readInputLine(state, line, holds);
        mayHoldTab.push_back(holds);
    }
    EXPECT_EQ(mayHoldTab, (std::vector<bool>{false, true, false, true, true}));
}

}  // namespace
}  // namespace verbalix::detail
