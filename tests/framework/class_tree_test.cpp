// Category trees over a real class table: add beside, add below, rename, delete with their
// checks in order and their exact messages; the picker's answer; the ID list of a node.

#include "framework/class_tree.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "data/dataset.h"
#include "framework/class_select_dialog.h"
#include "framework_db_fixture.h"

namespace {

// Drives the class picker dialog over the ZlSpClass table of the test database; every command runs
// against scripted prompts so that the messages it shows can be compared.
class ClassTreeTest : public FrameworkDbTest {
protected:
    void SetUp() override {
        FrameworkDbTest::SetUp();
        dialog_ = std::make_unique<TfrmClassSelect>(*dm_);
        dialog_->LoadTable(QStringLiteral("ZlSpClass"));
        // Cleared after LoadTable so only what the tests trigger is checked.
        prompts_.clear();
    }
    void TearDown() override {
        dialog_.reset();
        FrameworkDbTest::TearDown();
    }

    QTreeWidget* tree() { return dialog_->TreeView1; }
    // Matches the exact text at any depth and takes the first match; returns null when none
    // matches, which select turns into a failed assertion.
    QTreeWidgetItem* node(const QString& text) {
        const auto found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void select(const QString& text) {
        QTreeWidgetItem* item = node(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        tree()->setCurrentItem(item);
    }
    void selectNothing() {
        // Both the current item and the selection are cleared, the state in which commands report
        // that nothing is selected.
        tree()->setCurrentItem(nullptr);
        tree()->clearSelection();
    }
    // Reads the stored ID, so the checks go by the database rather than by the tree.
    int idOf(const QString& name) {
        return dm_
            ->query(QStringLiteral("SELECT ID FROM ZLSPCLASS WHERE CLASSNAME=:n"),
                    {{QStringLiteral("n"), name}})
            .value(0, 0)
            .toInt();
    }
    // A top-level class is stored with PARENTID 0, as the checks below expect.
    int parentOf(const QString& name) {
        return dm_
            ->query(QStringLiteral("SELECT PARENTID FROM ZLSPCLASS WHERE CLASSNAME=:n"),
                    {{QStringLiteral("n"), name}})
            .value(0, 0)
            .toInt();
    }
    int classes() { return count(QStringLiteral("SELECT COUNT(*) FROM ZLSPCLASS")); }
    // One dialogue: the answer queued, the command run, what was said.
    QStringList run(void (TfrmClassSelect::*command)(), const QString& answer = QString(), bool yes = true) {
        // Answers are queued before the command runs: an input answer only when one is given (a
        // null QString means none), and a yes or no only for DeleteClick, which asks first. Input
        // and question prompts are left out of the result, so it lists only the messages shown,
        // each as caption: text.
        prompts_.clear();
        if (!answer.isNull()) prompts_.answerInput(answer);
        if (command == &TfrmClassSelect::DeleteClick) prompts_.answerYesNo(yes);
        (dialog_.get()->*command)();
        QStringList said;
        for (const auto& c : prompts_.calls())
            if (c.kind != ScriptedPrompter::Kind::Input && c.kind != ScriptedPrompter::Kind::Question)
                said << c.caption + QStringLiteral(": ") + c.text;
        return said;
    }

    // 饮料 (果汁 (橙汁), 茶), 食品
    void buildSample() {
        // Each step selects its node afresh because every command reloads the tree and selects the
        // root; 茶 is added beside 果汁, so it lands under 饮料, and 食品 beside 饮料 lands at the top
        // level.
        select(class_tree::RootText());
        run(&TfrmClassSelect::AddChildClick, QStringLiteral("饮料"));
        select(QStringLiteral("饮料"));
        run(&TfrmClassSelect::AddChildClick, QStringLiteral("果汁"));
        select(QStringLiteral("饮料"));
        run(&TfrmClassSelect::AddSiblingClick, QStringLiteral("食品"));
        select(QStringLiteral("果汁"));
        run(&TfrmClassSelect::AddSiblingClick, QStringLiteral("茶"));
        select(QStringLiteral("果汁"));
        run(&TfrmClassSelect::AddChildClick, QStringLiteral("橙汁"));
    }

    std::unique_ptr<TfrmClassSelect> dialog_;
};

// The expected result when a command shows no message.
const QStringList kNothing;
// Every notice in these tests carries the caption 友情提示.
QStringList notice(const char* text) { return {QStringLiteral("友情提示: ") + QString::fromUtf8(text)}; }

}  // namespace

TEST_F(ClassTreeTest, AddsBesideAndBelowIntoTheRightParent) {
    // A freshly loaded empty table shows only the root, selected.
    EXPECT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->currentItem()->text(0), QStringLiteral("所有类别"));

    select(class_tree::RootText());
    // Nothing can be added beside the root, and the table stays empty.
    EXPECT_EQ(run(&TfrmClassSelect::AddSiblingClick),
              notice("当前选中的是根类别。。。请新增该类别的下级分类"));
    EXPECT_EQ(classes(), 0);

    buildSample();
    EXPECT_EQ(prompts_.unexpected(), QStringList());
    EXPECT_EQ(parentOf(QStringLiteral("饮料")), 0);
    EXPECT_EQ(parentOf(QStringLiteral("食品")), 0);  // beside a top-level class: top level
    EXPECT_EQ(parentOf(QStringLiteral("果汁")), idOf(QStringLiteral("饮料")));
    EXPECT_EQ(parentOf(QStringLiteral("茶")), idOf(QStringLiteral("饮料")));
    EXPECT_EQ(parentOf(QStringLiteral("橙汁")), idOf(QStringLiteral("果汁")));

    // After each operation the tree is reloaded and the root selected.
    EXPECT_EQ(tree()->currentItem()->text(0), QStringLiteral("所有类别"));
    ASSERT_NE(node(QStringLiteral("橙汁")), nullptr);
    EXPECT_EQ(node(QStringLiteral("橙汁"))->parent()->text(0), QStringLiteral("果汁"));

    // The ID list of a node: itself, then its descendants depth first.
    const QString expected = QStringLiteral("%1,%2,%3,%4")
                                 .arg(idOf(QStringLiteral("饮料")))
                                 .arg(idOf(QStringLiteral("果汁")))
                                 .arg(idOf(QStringLiteral("橙汁")))
                                 .arg(idOf(QStringLiteral("茶")));
    // For the sample the list runs 饮料, 果汁, 橙汁, 茶: a node's whole subtree comes before its next
    // sibling.
    EXPECT_EQ(class_tree::IdList(node(QStringLiteral("饮料"))), expected);
    // The root carries no ID, so its list is empty.
    EXPECT_EQ(class_tree::IdList(node(class_tree::RootText())), QString());

    // Blank and cancelled answers add nothing; a quote is stored as typed.
    select(QStringLiteral("食品"));
    // Whitespace alone counts as blank: no message and nothing added.
    EXPECT_EQ(run(&TfrmClassSelect::AddChildClick, QStringLiteral("   ")), kNothing);
    prompts_.clear();
    prompts_.cancelInput();
    dialog_->AddChildClick();
    // After the blank and the cancelled answer the sample's five classes are still all there is.
    EXPECT_EQ(classes(), 5);
    select(QStringLiteral("食品"));
    run(&TfrmClassSelect::AddChildClick, QStringLiteral("Tom's 零食"));
    // The quote is stored as typed and found again through the bound parameter in parentOf.
    EXPECT_EQ(parentOf(QStringLiteral("Tom's 零食")), idOf(QStringLiteral("食品")));

    selectNothing();
    // Beside and below give different messages when nothing is selected.
    EXPECT_EQ(run(&TfrmClassSelect::AddSiblingClick), notice("请选中一个类别再执行操作。"));
    selectNothing();
    EXPECT_EQ(run(&TfrmClassSelect::AddChildClick), notice("请选中一个分类再执行操作。"));
}

TEST_F(ClassTreeTest, RenameChecksAndWrites) {
    buildSample();
    select(class_tree::RootText());
    EXPECT_EQ(run(&TfrmClassSelect::RenameClick), notice("顶级分类，不能再修改。。。"));
    selectNothing();
    EXPECT_EQ(run(&TfrmClassSelect::RenameClick), notice("请选择一个要修改的分类"));

    select(QStringLiteral("茶"));
    // The answer is trimmed and compared with the current name; when they are equal nothing is
    // written and nothing is said.
    EXPECT_EQ(run(&TfrmClassSelect::RenameClick, QStringLiteral("  茶 ")), kNothing);  // the same name
    // The input prompt is prefilled with the current name.
    EXPECT_EQ(prompts_.callsOf(ScriptedPrompter::Kind::Input).first().detail, QStringLiteral("茶"));
    EXPECT_EQ(idOf(QStringLiteral("茶")) > 0, true);
    select(QStringLiteral("茶"));
    EXPECT_EQ(run(&TfrmClassSelect::RenameClick, QStringLiteral("")), kNothing);
    select(QStringLiteral("茶"));
    EXPECT_EQ(run(&TfrmClassSelect::RenameClick, QStringLiteral("茶叶")), notice("修改成功"));
    EXPECT_NE(node(QStringLiteral("茶叶")), nullptr);
    // The old name is gone from the table, so the class was renamed, not copied.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLSPCLASS WHERE CLASSNAME='茶'")), 0);
}

TEST_F(ClassTreeTest, DeleteAsksThenChecksSubClassesThenUse) {
    buildSample();
    // 饮料 has sub-classes and is used: the sub-class check comes first.
    dm_->execute(QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, CLASSID) VALUES ('S00001', 'a', :c)"),
                 {{QStringLiteral("c"), idOf(QStringLiteral("饮料"))}});
    // 橙汁 has no sub-classes but does have a product, so it is the case that reaches the use check.
    dm_->execute(QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, CLASSID) VALUES ('S00002', 'b', :c)"),
                 {{QStringLiteral("c"), idOf(QStringLiteral("橙汁"))}});
    struct Case {
        const char* select;  // nullptr: nothing selected
        bool yes;
        QStringList said;
        int classesAfter;
    };
    // Every case asks first. With no as the answer, 茶 stays and nothing is said; after a yes the
    // sub-class check runs before the use check, and the root and the empty selection are refused.
    // Only the last case deletes, leaving four classes.
    const Case cases[] = {
        {"饮料", true, notice("删除失败：该分类下已含有子类，请删除该分类下的子类后再删除该类。"), 5},
        {"橙汁", true, notice("该分类下已有基础资料不能删除。"), 5},
        {"茶", false, kNothing, 5},
        {"所有类别", true, notice("根类别不能再删除。"), 5},
        {nullptr, true, notice("请选中一个待删除的分类。"), 5},
        {"茶", true, kNothing, 4},
    };
    for (const Case& c : cases) {
        if (c.select)
            select(QString::fromUtf8(c.select));
        else
            selectNothing();
        EXPECT_EQ(run(&TfrmClassSelect::DeleteClick, QString(), c.yes), c.said)
            << (c.select ? c.select : "-");
        // Exactly one question every time, even for the root and for an empty selection.
        EXPECT_EQ(prompts_.callsOf(ScriptedPrompter::Kind::Question).size(), 1);
        EXPECT_EQ(prompts_.callsOf(ScriptedPrompter::Kind::Question).first().text,
                  QStringLiteral("是否删除当前选中的类别？"));
        EXPECT_EQ(classes(), c.classesAfter) << (c.select ? c.select : "-");
    }
    EXPECT_EQ(node(QStringLiteral("茶")), nullptr);
}

TEST_F(ClassTreeTest, DeleteOnATableWithoutDataTableDoesNothing) {
    dialog_->LoadTable(QStringLiteral("ZLTYPE"));
    prompts_.clear();
    // On the ZLTYPE table DeleteClick shows no prompt at all, not even the question.
    dialog_->DeleteClick();
    EXPECT_TRUE(prompts_.calls().isEmpty());
}

TEST_F(ClassTreeTest, PickerAnswersTheReferenceText) {
    buildSample();
    select(class_tree::RootText());
    // The root may not be picked.
    EXPECT_EQ(run(&TfrmClassSelect::SelectClick), notice("最顶级类别为系统默认，不能选择。"));
    selectNothing();
    EXPECT_EQ(run(&TfrmClassSelect::SelectClick),
              notice("还没有选中类别，请点击列表中选中一个类别再点此按钮。"));
    // Nothing picked so far, so the answer is empty.
    EXPECT_EQ(dialog_->GetClass(), QString());
    select(QStringLiteral("橙汁"));
    // Return on the tree picks the current node.
    pressKey(tree(), Qt::Key_Return);
    // The answer is the ID, a closing parenthesis and the name, for example 7)橙汁 for ID 7.
    EXPECT_EQ(dialog_->GetClass(), QStringLiteral("%1)橙汁").arg(idOf(QStringLiteral("橙汁"))));
}

TEST_F(ClassTreeTest, ClassWithMissingParentStopsTheFillWithAMessage) {
    DataSet rows;
    rows.addColumn(QStringLiteral("ID"), FieldType::Integer);
    rows.addColumn(QStringLiteral("PARENTID"), FieldType::Integer);
    rows.addColumn(QStringLiteral("CLASSNAME"), FieldType::String);
    rows.appendRow(QVariantList{1, 0, QStringLiteral("甲")});
    rows.appendRow(QVariantList{2, 1, QStringLiteral("乙")});
    // Row 4 points to parent 3, which no row defines.
    rows.appendRow(QVariantList{4, 3, QStringLiteral("丁")});
    QTreeWidget t;
    // The fill reports failure with a single error message; the rows before the broken one are in
    // the tree, the broken one is not.
    EXPECT_FALSE(FillClassTree(rows, &t));
    EXPECT_EQ(prompts_.callsOf(ScriptedPrompter::Kind::Error).size(), 1);
    EXPECT_NE(t.findItems(QStringLiteral("乙"), Qt::MatchExactly | Qt::MatchRecursive).size(), 0);
    EXPECT_EQ(t.findItems(QStringLiteral("丁"), Qt::MatchExactly | Qt::MatchRecursive).size(), 0);
}

// A category added, renamed or deleted in a picker shows at once in every other open tree of the
// same table (the list page behind the picker); the class selected there stays selected, and
// when it is deleted the root is selected as if chosen.
TEST_F(ClassTreeTest, OtherOpenTreesOfTheTableFollowEveryChange) {
    buildSample();
    QTreeWidget listTree;
    QTreeWidget employeeTree;
    // Two trees besides the picker's: one of the same table and one of ZlEmployeeClass.
    ASSERT_TRUE(LoadClassTree(*dm_, QStringLiteral("ZlSpClass"), &listTree));
    ASSERT_TRUE(LoadClassTree(*dm_, QStringLiteral("ZlEmployeeClass"), &employeeTree));
    const auto inList = [&](const QString& text) {
        return !listTree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    };
    listTree.setCurrentItem(
        listTree.findItems(QStringLiteral("茶"), Qt::MatchExactly | Qt::MatchRecursive).first());
    int chosen = 0;
    // Counts changes of the current item, which stand for a choice made in the list page.
    QObject::connect(&listTree, &QTreeWidget::currentItemChanged, [&] { ++chosen; });

    select(QStringLiteral("食品"));
    run(&TfrmClassSelect::AddChildClick, QStringLiteral("饼干"));
    EXPECT_TRUE(inList(QStringLiteral("饼干")));
    select(QStringLiteral("饼干"));
    run(&TfrmClassSelect::RenameClick, QStringLiteral("曲奇"));
    EXPECT_FALSE(inList(QStringLiteral("饼干")));
    EXPECT_TRUE(inList(QStringLiteral("曲奇")));
    select(QStringLiteral("曲奇"));
    run(&TfrmClassSelect::DeleteClick);
    EXPECT_FALSE(inList(QStringLiteral("曲奇")));
    // The selection in the list tree survives the reloads.
    EXPECT_EQ(listTree.currentItem()->text(0), QStringLiteral("茶"));
    // No change of the current item was reported for those reloads.
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(employeeTree.topLevelItem(0)->childCount(), 0);  // another table's tree stays

    select(QStringLiteral("茶"));
    run(&TfrmClassSelect::DeleteClick);
    // Deleting the class selected in the list tree moves it to the root, reported once as a
    // change.
    EXPECT_EQ(listTree.currentItem()->text(0), class_tree::RootText());
    EXPECT_EQ(chosen, 1);
}
