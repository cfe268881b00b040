// The reading of a program's answers: the grammar of its lines as
// docs/armies.md writes it down, and its output read as a stream of answers
// that comes out the same however it was cut into writes.
#include "player/protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using player::AnswerReader;
using player::Fault;

// The fault of a turn's answer of one line (24 pieces), and its orders.
Fault readOne(const std::string& line, std::vector<armies::Order>* orders = nullptr) {
  AnswerReader reader;
  player::beginAnswer(reader, false, 24);
  player::readAnswerLine(reader, line);
  if (orders != nullptr) *orders = reader.orders;
  return reader.fault;
}

TEST(AnswerGrammar, WhatALineMayAndMayNotBe) {
  const std::vector<std::string> taken = {"move 3 L",   "move 03 L",    "  move\t3 \t L  ",
                                          "move 3 L\r", "move 3 L why", "move 3 L 7 9",
                                          "move 0 D",   "move 23 U"};
  for (const std::string& line : taken) {
    std::vector<armies::Order> orders;
    EXPECT_EQ(readOne(line, &orders), Fault::kNone) << line;
    EXPECT_EQ(orders.size(), 1u) << line;
  }
  std::vector<armies::Order> orders;
  readOne("move 003 R later", &orders);
  EXPECT_EQ(orders[0].piece, 3);
  EXPECT_EQ(orders[0].direction, board::Right);

  const std::vector<std::string> bad = {"move +1 L", "move 1 l",  "MOVE 1 L", "move 1",
                                        "move L 1",  "move 1 LR", "Done",     "move 1 X",
                                        "go",        "move 1.0 L"};
  for (const std::string& line : bad) EXPECT_EQ(readOne(line), Fault::kBadLine) << line;
  EXPECT_EQ(readOne("move 24 L"), Fault::kNotYours);
  EXPECT_EQ(readOne("move -1 L"), Fault::kNotYours);
  EXPECT_EQ(readOne("move " + std::string(100000, '9') + " L"), Fault::kNotYours);

  AnswerReader reader;
  player::beginAnswer(reader, false, 24);
  for (const char* line : {"", "move 1 L", "  ", "done and more"}) {
    player::readAnswerLine(reader, line);
  }
  EXPECT_TRUE(reader.complete);
  player::beginAnswer(reader, true, 24);
  player::readAnswerLine(reader, "ready 2");
  EXPECT_TRUE(reader.complete);
  player::beginAnswer(reader, true, 24);
  player::readAnswerLine(reader, "done");
  EXPECT_EQ(reader.fault, Fault::kBadLine);
}

// The answers of one stream, cut into writes of every size from 1 byte to
// the whole: the same orders each time, what was written ahead of a
// question kept for it, and an answer past 64 KiB a flood before its line
// ends.
TEST(AnswerGrammar, AStreamGivesTheSameAnswersHoweverItIsCut) {
  const std::string stream =
      "ready\nmove 1 L\ndone\n\nmove 2 R\r\nmove 3 U x\ndone\ndone\nmove 1 D\n";
  std::vector<std::vector<armies::Order>> first;
  for (std::size_t cut = 1; cut <= stream.size(); ++cut) {
    std::string unread;
    std::size_t written = 0;
    std::vector<std::vector<armies::Order>> answers;
    for (int question = 0; question < 4; ++question) {
      AnswerReader reader;
      player::beginAnswer(reader, question == 0, 24);
      for (;;) {
        player::takeAnswerLines(reader, unread);
        if (reader.complete || reader.fault != Fault::kNone || written == stream.size()) break;
        unread += stream.substr(written, cut);
        written = std::min(stream.size(), written + cut);
      }
      ASSERT_EQ(reader.fault, Fault::kNone) << cut;
      if (question < 3) {
        ASSERT_TRUE(reader.complete) << cut << " " << question;
      }
      answers.push_back(reader.orders);
    }
    // The next answer, begun ahead, waits for its question.
    EXPECT_EQ(unread + stream.substr(written), "move 1 D\n") << cut;
    if (first.empty()) first = answers;
    EXPECT_EQ(answers.size(), first.size());
    for (std::size_t a = 0; a < answers.size(); ++a) {
      ASSERT_EQ(answers[a].size(), first[a].size()) << cut;
      for (std::size_t o = 0; o < answers[a].size(); ++o) {
        EXPECT_EQ(answers[a][o].piece, first[a][o].piece);
        EXPECT_EQ(answers[a][o].direction, first[a][o].direction);
      }
    }
  }
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[1].size(), 1u);
  EXPECT_EQ(first[2].size(), 2u);
  EXPECT_EQ(first[3].size(), 0u);

  AnswerReader reader;
  player::beginAnswer(reader, false, 24);
  std::string unread = "move 1 L\n" + std::string(70000, ' ');
  player::takeAnswerLines(reader, unread);
  EXPECT_EQ(reader.fault, Fault::kFlood);
}

}  // namespace
