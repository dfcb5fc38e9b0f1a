#include "mactionlist.h"

#include <QAction>
#include <QPointer>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

class ActionList : public ::testing::Test {
protected:
    void SetUp() override {
        name = list.AddAction("NameAction", "Name", "定義", "名前を定義", true);
        add = list.AddAction("BookAddAction", "Tree", "ブック追加", "ブックを追加", false);
        del = list.AddAction("BookDelAction", "Tree", "ブック削除", "ブックの削除", false);
    }
    std::vector<bool> States() const { return list.SaveStates(); }

    TMActionList list;
    QAction* name = nullptr;
    QAction* add = nullptr;
    QAction* del = nullptr;
};

TEST_F(ActionList, KeepsCaptionsHintsCategoriesAndStartStates) {
    EXPECT_EQ(add->text(), "ブック追加");
    EXPECT_EQ(add->toolTip(), "ブックを追加");
    EXPECT_EQ(add->statusTip(), "ブックを追加");
    EXPECT_EQ(list.Category(add), "Tree");
    EXPECT_EQ(list.ActionsOf("Tree"), QList<QAction*>({add, del}));
    EXPECT_EQ(list.Find("NameAction"), name);
    EXPECT_EQ(list.Find("Nothing"), nullptr);
    EXPECT_EQ(States(), std::vector<bool>({true, false, false}));
    EXPECT_FALSE(list.Enabled()); // until written
}

TEST_F(ActionList, EnabledSwitchesEveryActionAtOnce) {
    list.SetEnabled(true);
    EXPECT_TRUE(list.Enabled());
    EXPECT_EQ(States(), std::vector<bool>({true, true, true}));
    list.SetEnabled(false);
    EXPECT_EQ(States(), std::vector<bool>({false, false, false}));
}

TEST_F(ActionList, SavedAndStartStatesComeBackAfterSwitching) {
    del->setEnabled(true);
    const auto saved = States();
    list.SetEnabled(false);
    list.RestoreStates(saved);
    EXPECT_EQ(States(), std::vector<bool>({true, false, true}));
    list.RestoreStartStates();
    EXPECT_EQ(States(), std::vector<bool>({true, false, false}));
}

TEST_F(ActionList, ADeletedActionLeavesTheList) {
    delete add;
    EXPECT_EQ(list.Count(), 2);
    list.SetEnabled(true); // must not touch the deleted action
    list.RestoreStartStates();
    EXPECT_EQ(States(), std::vector<bool>({true, false}));
}

// An action the window made itself: it joins once, its state at joining is its start state,
// states saved before it joined leave it alone, and the list never deletes it.
TEST_F(ActionList, AnActionFromElsewhereJoinsOnceAndStaysItsOwners) {
    const auto before = States();
    QObject window;
    auto* outside = new QAction("外部", &window);
    const QPointer<QAction> watch(outside);
    list.Add(outside, "Grid");
    list.Add(outside, "Tree");
    list.Add(nullptr, "Tree");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Category(outside), "Grid");
    EXPECT_EQ(list.ActionsOf("Tree"), QList<QAction*>({add, del}));

    list.SetEnabled(false);
    list.RestoreStates(before);
    EXPECT_FALSE(outside->isEnabled());
    list.RestoreStartStates();
    EXPECT_TRUE(outside->isEnabled());

    {
        TMActionList other;
        other.Add(outside, "Grid");
    }
    EXPECT_FALSE(watch.isNull()) << "a list deleted an action it does not own";
}

} // namespace
} // namespace ravelo
