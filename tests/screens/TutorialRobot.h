#pragma once
// The check of a lesson the tutorial robot (screens/tutorial/TutorialRobot.h) played through
// the real "Tutorial" scene: ExpectScriptedLesson compares what the robot recorded with the
// script, row for row.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "rules/DfGame.h"
#include "screens/tutorial/TutorialRobot.h"
#include "screens/tutorial/TutorialScript.h"

namespace daifugo::testing {

using TutorialRobot = daifugo::TutorialRobot;
using WrongInput = TutorialRobot::WrongInput;

inline std::string Names(const std::vector<const DfCard*>& cards) {
  return TutorialRobot::Names(cards);
}
inline std::string Sorted(std::string_view names) {
  return TutorialRobot::Sorted(names);
}

using Step = TutorialScript::Step;

// Rows with a line in the journal: "row R N" opens a row, the lines after it belong to it.
inline std::vector<std::string> RowsWith(const std::vector<std::string>& journal,
                                         const std::string& prefix, Step onlyStep, bool anyStep) {
  std::vector<std::string> rows;
  int round = 0, row = 0;
  for (const std::string& line : journal) {
    if (line.rfind("row ", 0) == 0) {
      std::sscanf(line.c_str(), "row %d %d", &round, &row);
      continue;
    }
    if (line.rfind(prefix, 0) != 0 || round == 0) continue;
    auto rowsOf = round == 1 ? TutorialScript::Round1() : TutorialScript::Round2();
    const Step step = rowsOf[static_cast<std::size_t>(row - 1)].step;
    if (anyStep || step == onlyStep || (onlyStep == Step::Action && step == Step::ActionUser)) {
      rows.push_back(std::to_string(round) + "/" + std::to_string(row));
    }
  }
  return rows;
}

inline std::vector<std::string> Lines(const std::vector<std::string>& journal,
                                      const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : journal) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

using Rows = std::vector<std::string>;

// What the lesson's journal must hold, row for row: the deals, the arrows, the cleared
// fields, the effects, the corrections of the robot's wrong inputs and who finished when.
inline void ExpectScriptedJournal(const std::vector<std::string>& journal) {
  EXPECT_TRUE(Lines(journal, "error").empty()) << Lines(journal, "error").front();
  EXPECT_EQ(Lines(journal, "deal"), (Rows{"deal 40", "deal 23"}));
  EXPECT_EQ(RowsWith(journal, "arrow", Step::Deal, true), (Rows{"1/5", "1/11", "1/16", "2/35"}));
  EXPECT_EQ(RowsWith(journal, "clear", Step::Action, false),
            (Rows{"1/24", "1/32", "1/40", "2/16", "2/21", "2/25", "2/33"}));

  // Effects after their card animation, at their rows only.
  EXPECT_EQ(Lines(journal, "effect"),
            (Rows{"effect JBACK on", "effect HATIGIRI", "effect KAKUMEI on"}));
  EXPECT_EQ(RowsWith(journal, "effect", Step::Action, false), (Rows{"2/8", "2/21", "2/22"}));

  // The corrections, one per kind of wrong input.
  Rows corrections;
  for (const WrongInput& w : TutorialRobot::WrongInputs())
    corrections.push_back(std::string("correction ") + w.correction);
  corrections.insert(corrections.begin() + 3,
                     std::string("correction ") + TutorialRobot::kSwapCorrection);
  EXPECT_EQ(Lines(journal, "correction"), corrections);
  EXPECT_EQ(RowsWith(journal, "finish 0 ", Step::Deal, true), (Rows{"1/41", "2/36"}));
}

// What a lesson played by the robot must have shown, row for row.
inline void ExpectScriptedLesson(TutorialRobot& robot) {
  EXPECT_TRUE(robot.problems.empty()) << robot.problems.front();
  ExpectScriptedJournal(robot.journal);
  EXPECT_EQ(robot.dealChecks.size(), 2u);
  for (int row = 1; row <= 38; ++row) {
    const std::string key = "2/" + std::to_string(row);
    const std::set<bool>& jback = robot.jbackShownByRow[key];
    if (row >= 9 && row <= 15) {
      EXPECT_EQ(jback, std::set<bool>{true}) << key;
    }
    if (row < 8 || row > 16) {
      EXPECT_EQ(jback.count(true), 0u) << key;
    }
    const std::set<bool>& kakumei = robot.kakumeiShownByRow[key];
    if (row >= 23 && row <= 37) {
      EXPECT_EQ(kakumei, std::set<bool>{true}) << key;
    }
    if (row < 22) {
      EXPECT_EQ(kakumei.count(true), 0u) << key;
    }
  }
  for (int row = 1; row <= 44; ++row) {
    EXPECT_EQ(robot.jbackShownByRow["1/" + std::to_string(row)].count(true), 0u) << row;
  }
  EXPECT_TRUE(robot.bgKakumeiAtRow26);

  EXPECT_TRUE(robot.firstBigTapped);
  EXPECT_TRUE(robot.firstBigSurvived) << "a tap in the big window's first second closed it";

  const std::string afterSwap[4] = {"S03,D03,D06,H07,S08,D11,C02,H02,D02,S02,JK1",
                                    "C05,S06,D07,H13", "C03,S05,C06,H06", "H03,H04,D05,C07"};
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(robot.handsAfterSwap[seat], Sorted(afterSwap[seat])) << seat;
  }
  using Rank = DfGame::Rank;
  const Rank ranks1[4] = {Rank::DAIFUGO, Rank::FUGO, Rank::HINMIN, Rank::DAIHINMIN};
  const Rank ranks2[4] = {Rank::DAIFUGO, Rank::DAIHINMIN, Rank::FUGO, Rank::HINMIN};
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(robot.round1Ranks[seat], ranks1[seat]) << seat;
    EXPECT_EQ(robot.round2Ranks[seat], ranks2[seat]) << seat;
  }
  EXPECT_TRUE(robot.resultWaited);
}

}  // namespace daifugo::testing
