#include <QObject>
#include <QUndoStack>

#include "classtest/class_test_file.hpp"
#include "classtest/key_presets.hpp"
#include "classtest/pupil_edits.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/classtest/class_test_document.hpp"

namespace zensomat::test {
namespace {

class ClassTestDocumentTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        ClassTest test = new_class_test(TestKind::Points, {2025, 3, 7},
                                        default_test_key(TestKind::Points), WeakTestRuleChoice{});
        add_pupils(test, {"Anna", "Ben"});
        write_class_test(file, test);
        document = std::make_unique<ClassTestDocument>(settings, test, file);
    }
    void TearDown() override {
        document.reset();
        ViewTest::TearDown();
    }

    ClassTest with_remark(const std::string& remark) const {
        ClassTest after = document->test();
        after.pupils[0].remark = remark;
        return after;
    }

    std::filesystem::path file = home() / "arbeit.zkl";
    std::unique_ptr<ClassTestDocument> document;
};

TEST_F(ClassTestDocumentTest, aTransferIsAFactThatUndoingEditsNeverTakesBack) {
    document->edit(with_remark("krank"), QStringLiteral("Bemerkung"));
    const TimeStamp transferred{2025, 3, 7, 14, 5, 3};
    document->record_transfer(transferred);
    document->undo_stack()->undo();
    EXPECT_EQ(document->test().pupils[0].remark, "");
    EXPECT_EQ(document->test().transferred_at, transferred);
    document->undo_stack()->redo();
    EXPECT_EQ(document->test().pupils[0].remark, "krank");
    EXPECT_EQ(document->test().transferred_at, transferred);
    timers->advance(1000);
    EXPECT_FALSE(document->write_pending());
    EXPECT_EQ(read_class_test(file), document->test());
}

TEST_F(ClassTestDocumentTest, typingInOneFieldIsOneStepAndTypingItBackIsNone) {
    QObject field;
    QObject other_field;
    for (const char* typed : {"k", "kr", "kra"}) {
        document->edit(with_remark(typed), QStringLiteral("Bemerkung"), &field);
    }
    EXPECT_EQ(document->undo_stack()->count(), 1);
    document->edit(with_remark("krank"), QStringLiteral("Bemerkung"), &other_field);
    EXPECT_EQ(document->undo_stack()->count(), 2);
    document->undo_stack()->undo();
    document->undo_stack()->undo();
    EXPECT_EQ(document->test().pupils[0].remark, "");
    // An edit that changes nothing makes no step and leaves nothing to write.
    document->edit(document->test(), QStringLiteral("nichts"));
    EXPECT_EQ(document->undo_stack()->index(), 0);
    document->edit(with_remark("a"), QStringLiteral("Bemerkung"), &field);
    document->edit(with_remark(""), QStringLiteral("Bemerkung"), &field);
    EXPECT_EQ(document->undo_stack()->count(), 0);
}

}  // namespace
}  // namespace zensomat::test
