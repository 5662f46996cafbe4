// MainWindow under Qt's offscreen platform: layout, texts, keyboard, message
// boxes, the clipboard and the GBK boundary, driven as a user would with
// QTest's key and mouse events.
#include "ui/qt/main_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "convert/link_forms.h"
#include "convert/page_markers.h"
#include "env/real_env.h"
#include "testsupport/net/fake_fetcher.h"
#include "ui/main/command_texts.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/window_test_support.h"

namespace drovane {
namespace {

using testing::FakeFetcher;
using testing::findControl;
using testing::CopyLongId;
using testing::CopyShortId;
using testing::GroupBoxId;
using testing::HelpId;
using testing::LongBoxId;
using testing::LongToShortId;
using testing::ShortBoxId;
using testing::ShortToLongId;
using testing::MessageBoxAnswerer;
using testing::handlePostedEvents;
using testing::modalBoxOpen;
using testing::waitUntil;

// The order Tab visits the controls from the short link box; the group box is absent because it
// takes no focus (see the check at the end of the Tab test).
constexpr int TabOrder[] = {ShortBoxId, LongBoxId, ShortToLongId, CopyLongId, LongToShortId, CopyShortId, HelpId};

// The caption the window opens with; it stays unchanged after the help box and after a failed
// conversion.
const QString InitialCaption = QStringLiteral("Drovane v1.0   ---By Ulmaro");

// QString::fromUtf8 takes the char8_t text of u8 literals, so expected texts can be written as
// they appear on screen.
QString utf8(const char8_t* text) { return QString::fromUtf8(text); }

class MainWindowTest : public ::testing::Test {
 protected:
  // Each test gets a new window, shown and active, so that focus and QTest key events reach its
  // controls.
  void SetUp() override {
    window_ = std::make_unique<MainWindow>(fetcher_, clipboard_, realEnv());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  void TearDown() override {
    // Waits for any conversion a test started to end, so that none is still fetching from fetcher_
    // when the members are destroyed.
    ASSERT_TRUE(waitUntil([this] { return !window_->conversionRunning(); })) << "a conversion did not end";
  }

  template <typename Control = QWidget>
  Control* control(int id) const {
    Control* found = findControl<Control>(*window_, id);
    EXPECT_NE(found, nullptr) << std::hex << id;
    return found;
  }
  QLineEdit* box(int id) const { return control<QLineEdit>(id); }
  // The widget QTest key events are sent to in press.
  QWidget* focused() const { return QApplication::focusWidget(); }

  // Presses key at the focused control and lets the window react, also
  // with whatever the key posted.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), key, modifiers);
    // A key may post further events, such as a close or a command's queued result, which must be
    // handled before the test looks at the window.
    ASSERT_TRUE(handlePostedEvents());
  }

  // Everything a command visibly changes, compared as a whole to show that an action changed
  // nothing.
  struct Screen {
    QString shortBox, longBox, caption, clipboard;
    bool operator==(const Screen&) const = default;
  };
  Screen screen() const {
    return {box(ShortBoxId)->text(), box(LongBoxId)->text(), window_->windowTitle(),
            QGuiApplication::clipboard()->text()};
  }

  // The page served holds ShareIdMarker followed by 1 and UserKeyMarker followed by 2, so a
  // short-to-long conversion yields makeLongLink("1", "2").
  FakeFetcher fetcher_ = FakeFetcher::serving("<html><script>" + std::string(ShareIdMarker) + "1\";" +
                                              std::string(UserKeyMarker) + "2\";");
  // The real system clipboard through Qt, so QGuiApplication::clipboard() shows what the commands
  // put there.
  QtClipboard clipboard_;
  // Declared last so it is destroyed first, before the clipboard and fetcher it refers to.
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, HasItsFixedSizeCentredOnThePrimaryScreen) {
  EXPECT_EQ(window_->frameGeometry().size(), QSize(481, 177));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Centred on the frame: on a 1920 by 1080 screen at the origin, (1920 - 481) / 2 = 719 and (1080
  // - 177) / 2 = 451.
  EXPECT_EQ(window_->frameGeometry().topLeft(),
            screen.topLeft() + QPoint((screen.width() - 481) / 2, (screen.height() - 177) / 2));
  // Equal minimum and maximum sizes are what keep the window from being resized.
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize()) << "the user could resize the window";
  const Qt::WindowFlags flags = window_->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
}

TEST_F(MainWindowTest, ControlsSitAtTheirPlacesWithTheirTexts) {
  // Each rectangle is x, y, width and height in the client area; the short box starts with
  // SampleShortLink and the long box empty.
  const struct {
    int id;
    QRect inClientArea;
    QString text;
  } cases[] = {
      {GroupBoxId, {16, 13, 440, 120}, utf8(u8"网盘短链变长链")},
      {ShortBoxId, {32, 37, 239, 24}, fromGbk(SampleShortLink)},
      {LongBoxId, {32, 68, 392, 24}, ""},
      {ShortToLongId, {276, 37, 72, 24}, utf8(u8"短链转长链")},
      {CopyLongId, {176, 100, 120, 24}, utf8(u8"复制长链")},
      {LongToShortId, {32, 100, 120, 24}, utf8(u8"长链转短链")},
      {CopyShortId, {348, 37, 72, 24}, utf8(u8"复制短链")},
      {HelpId, {312, 101, 120, 24}, utf8(u8"说明")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.id);
    QWidget* widget = control(c.id);
    ASSERT_NE(widget, nullptr);
    // Mapping the widget's origin to the window gives client-area coordinates, which exclude the
    // frame.
    EXPECT_EQ(QRect(widget->mapTo(window_.get(), QPoint(0, 0)), widget->size()), c.inClientArea);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(widget->isEnabled());
    EXPECT_EQ(widget->font(), QApplication::font()) << "not the default GUI font";
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      EXPECT_EQ(edit->text(), c.text);
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), c.text);
      // With no default or auto-default button, Enter in the window clicks nothing.
      EXPECT_FALSE(button->isDefault());
      EXPECT_FALSE(button->autoDefault());
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      EXPECT_EQ(group->title(), c.text);
    }
  }
  EXPECT_EQ(window_->windowTitle(), InitialCaption);
  EXPECT_FALSE(window_->windowIcon().isNull());
  EXPECT_EQ(window_->backgroundRole(), QPalette::Button);
}

// What a screen reader says of each control: the edit boxes, which show no
// label, by what they hold; the others by their captions.
TEST_F(MainWindowTest, EveryControlHasTheNameAScreenReaderSays) {
  const struct {
    int id;
    QString name;
  } cases[] = {
      {GroupBoxId, utf8(u8"网盘短链变长链")}, {ShortBoxId, utf8(u8"短链")},      {LongBoxId, utf8(u8"长链")},
      {ShortToLongId, utf8(u8"短链转长链")},  {CopyLongId, utf8(u8"复制长链")},  {LongToShortId, utf8(u8"长链转短链")},
      {CopyShortId, utf8(u8"复制短链")},      {HelpId, utf8(u8"说明")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.id);
    // The name is read through Qt's accessibility interface, as an assistive tool would read it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control(c.id));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
  }
}

TEST_F(MainWindowTest, EditBoxesAreBlackOnWhiteWithoutALimitOfTheirOwn) {
  for (const int id : {ShortBoxId, LongBoxId}) {
    QLineEdit* edit = box(id);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_TRUE(edit->hasFrame());
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  }
  // 100000 characters exceed QLineEdit's default maxLength of 32767, so this shows the box keeps
  // them all; each x is one GBK byte, hence 100000 bytes read back.
  const QString longText(100'000, QLatin1Char('x'));
  window_->writeBoxText(EditBox::LongLink, toGbk(longText));
  EXPECT_EQ(box(LongBoxId)->text(), longText);
  EXPECT_EQ(window_->readBoxText(EditBox::LongLink)->size(), 100'000u);
}

TEST_F(MainWindowTest, StartsWithTheCaretAtTheStartOfTheShortLinkBox) {
  QLineEdit* shortBox = box(ShortBoxId);
  EXPECT_EQ(focused(), shortBox);
  // The caret sits at position 0 and nothing is selected, so typing does not replace the sample
  // link.
  EXPECT_EQ(shortBox->cursorPosition(), 0);
  EXPECT_FALSE(shortBox->hasSelectedText());
}

TEST_F(MainWindowTest, TabAndShiftTabFollowTheTabOrderAndWrap) {
  const int count = static_cast<int>(std::size(TabOrder));
  for (int step = 1; step <= count; ++step) {
    press(Qt::Key_Tab);
    // After step Tabs from index 0 the focus is at step % count: with 7 controls the seventh Tab
    // wraps back to the short link box.
    EXPECT_EQ(focused(), control(TabOrder[step % count])) << "after " << step << " Tab";
  }
  for (int step = 1; step <= count; ++step) {
    press(Qt::Key_Tab, Qt::ShiftModifier);
    // Shift+Tab goes backwards: step 1 gives (7 - 1) % 7 = 6, the help button, and step 7 gives 0.
    EXPECT_EQ(focused(), control(TabOrder[(count - step) % count])) << "after " << step << " Shift+Tab";
  }
  EXPECT_EQ(control(GroupBoxId)->focusPolicy(), Qt::NoFocus);
}

// Enter and F1 run nothing and leave the focus where it was, in either kind
// of control.
TEST_F(MainWindowTest, EnterAndF1DoNothing) {
  // Records each message box that opens while it lives.
  MessageBoxAnswerer answerer;
  window_->writeBoxText(EditBox::LongLink, "");
  const Screen before = screen();
  // One edit box and three buttons, so both kinds of control are tried.
  for (const int id : {ShortBoxId, ShortToLongId, CopyShortId, HelpId}) {
    control(id)->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F1}) {
      press(key);
      EXPECT_EQ(focused(), control(id)) << std::hex << id << " key " << key;
    }
  }
  // Nothing visible changed, no box opened, and no conversion started or fetched.
  EXPECT_EQ(screen(), before);
  EXPECT_TRUE(answerer.seen().empty());
  EXPECT_FALSE(modalBoxOpen());
  EXPECT_FALSE(window_->conversionRunning()) << "a conversion started";
  EXPECT_TRUE(fetcher_.requests().empty());
}

TEST_F(MainWindowTest, EscapeClosesTheWindowFromEveryControl) {
  for (const int id : TabOrder) {
    // Reshown on each turn because the previous turn's Esc closed it.
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    control(id)->setFocus();
    press(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(window_->isVisible()) << "Shift+Esc is not Esc alone";
    press(Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible()) << std::hex << id;
  }
}

TEST_F(MainWindowTest, SpaceOnAButtonRunsItsCommandAndHelpShowsItsBox) {
  MessageBoxAnswerer answerer;
  control(HelpId)->setFocus();
  // Space on a focused button clicks it.
  press(Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return answerer.seen().size() == 1; }));
  const testing::SeenMessageBox& help = answerer.seen().front();
  EXPECT_EQ(help.title, utf8(u8"信息："));
  // The help text's CR LF pairs show as line breaks, as showBox replaces them.
  EXPECT_EQ(help.text, fromGbk(HelpText).replace("\r\n", "\n"));
  EXPECT_EQ(help.icon, QMessageBox::NoIcon);
  EXPECT_EQ(help.buttons, QMessageBox::Ok);
  EXPECT_EQ(help.modality, Qt::ApplicationModal);
  EXPECT_TRUE(help.parentless);
  EXPECT_EQ(help.format, Qt::PlainText);
  EXPECT_EQ(window_->windowTitle(), InitialCaption);
}

TEST_F(MainWindowTest, BlankInputAsksForALinkAndFetchesNothing) {
  MessageBoxAnswerer answerer;
  // Three spaces count as blank input.
  QTest::keyClicks(box(LongBoxId), "   ");
  QTest::mouseClick(control(LongToShortId), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return answerer.seen().size() == 1; }));
  EXPECT_EQ(answerer.seen().front().text, utf8(u8"请输入Teskora网盘公开分享【长】链接"));
  // The short box keeps its initial sample link.
  EXPECT_EQ(box(ShortBoxId)->text(), fromGbk(SampleShortLink));
  EXPECT_TRUE(fetcher_.requests().empty());
}

// Copying puts the box's text on the system clipboard, where pasting finds
// it; the caption says so.
TEST_F(MainWindowTest, CopyAndPasteRoundTripThroughTheClipboard) {
  // A known earlier text, so the test sees the copy replace it.
  QGuiApplication::clipboard()->setText("earlier");
  box(ShortBoxId)->setText(utf8(u8"http://a/s/错误 x"));
  QTest::mouseClick(control(CopyShortId), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), utf8(u8"http://a/s/错误 x"));
  EXPECT_EQ(window_->windowTitle(), utf8(u8"复制Teskora网盘短链地址成功"));

  box(LongBoxId)->clear();
  box(LongBoxId)->setFocus();
  // Ctrl+V pastes from the system clipboard, closing the round trip.
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box(LongBoxId)->text(), utf8(u8"http://a/s/错误 x"));
  QTest::mouseClick(control(CopyLongId), Qt::LeftButton);
  EXPECT_EQ(window_->windowTitle(), utf8(u8"复制Teskora网盘长链地址成功"));

  box(LongBoxId)->clear();
  const Screen before = screen();
  // Copying an empty box changes neither the clipboard nor the caption.
  QTest::mouseClick(control(CopyLongId), Qt::LeftButton);
  EXPECT_EQ(screen(), before) << "copying an empty box changed something";
}

// Texts cross into the commands as GBK: what GBK cannot hold arrives as "?",
// on the clipboard too, as with the Windows ANSI conversion.
TEST_F(MainWindowTest, TextsCrossTheBoundaryAsGbk) {
  // The characters in between have no GBK form; the emoji is a surrogate pair in QString but still
  // becomes a single "?".
  box(ShortBoxId)->setText(utf8(u8"链接 ก 😀 €"));
  EXPECT_EQ(window_->readBoxText(EditBox::ShortLink), "\xC1\xB4\xBD\xD3 ? ? \x80");
  QTest::mouseClick(control(CopyShortId), Qt::LeftButton);
  // The clipboard gets the GBK text turned back into Unicode, so the "?" stay.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), utf8(u8"链接 ? ? €"));
  // Both writeBoxText and setWindowCaption take GBK and show its Unicode form.
  window_->writeBoxText(EditBox::LongLink, ConversionFailedText);
  EXPECT_EQ(box(LongBoxId)->text(), utf8(u8"错误"));
  window_->setWindowCaption(ShortLinkCopyFailedText);
  EXPECT_EQ(window_->windowTitle(), utf8(u8"复制Teskora网盘短链地址失败"));
}

TEST_F(MainWindowTest, ConversionWritesTheOtherBoxAndKeepsTheInput) {
  QTest::mouseClick(control(ShortToLongId), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !box(LongBoxId)->text().isEmpty(); }));
  // The fetched page gives share id 1 and key 2, as set up in fetcher_.
  EXPECT_EQ(box(LongBoxId)->text(), fromGbk(makeLongLink("1", "2")));
  EXPECT_EQ(box(ShortBoxId)->text(), fromGbk(SampleShortLink));
  EXPECT_EQ(fetcher_.requests(), std::vector<std::string>{SampleShortLink});

  // The next fetch fails to connect; the long box still holds the link written above, so the input
  // is not blank and the failure text lands in the short box.
  fetcher_.answerWith(FetchOutcome{"", FetchFailure::ConnectFailed, 0});
  QTest::mouseClick(control(LongToShortId), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return box(ShortBoxId)->text() == utf8(u8"错误"); }));
  EXPECT_EQ(window_->windowTitle(), InitialCaption);
}

}  // namespace
}  // namespace drovane
