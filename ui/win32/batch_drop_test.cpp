// Drops for the batch window, judged from the data a drag carries: a file,
// or text with several links, is taken; one link, or nothing of either
// kind, is refused. The data comes from the clipboard through OLE, which
// hands it over as the same IDataObject a drag does.
#include "ui/win32/batch_drop.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace drovane {
namespace {

class BatchDropTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
  void TearDown() override {
    if (data_ != nullptr) data_->Release();
    OleUninitialize();
  }

  // The clipboard holding one block of memory in format, as OLE hands it on.
  IDataObject& holding(UINT format, const void* bytes, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    EXPECT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_NE(SetClipboardData(format, memory), nullptr);
    CloseClipboard();
    EXPECT_TRUE(SUCCEEDED(OleGetClipboard(&data_)));
    return *data_;
  }

  IDataObject& holdingText(const std::wstring& text) {
    return holding(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }

  // A file list as Explorer drops one: the header, then the names, each
  // ended by a NUL, and one more NUL.
  IDataObject& holdingFiles(const std::vector<std::wstring>& files) {
    std::vector<unsigned char> bytes(sizeof(DROPFILES));
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(bytes.data(), &header, sizeof header);
    for (const std::wstring& file : files) {
      const auto* raw = reinterpret_cast<const unsigned char*>(file.c_str());
      bytes.insert(bytes.end(), raw, raw + (file.size() + 1) * sizeof(wchar_t));
    }
    bytes.insert(bytes.end(), sizeof(wchar_t), 0);
    return holding(CF_HDROP, bytes.data(), bytes.size());
  }

  IDataObject* data_ = nullptr;
};

TEST_F(BatchDropTest, TextWithSeveralLinksIsTaken) {
  const std::optional<BatchOpening> input =
      batchInputOfDrop(holdingText(L"\u5206\u4eab http://a.example/s/Aa1 \u3001http://b.example/s/Bb2\u3002"));
  ASSERT_TRUE(input);
  EXPECT_FALSE(input->file);
  EXPECT_EQ(input->text, "\xE5\x88\x86\xE4\xBA\xAB http://a.example/s/Aa1 \xE3\x80\x81http://b.example/s/Bb2\xE3\x80\x82");
}

TEST_F(BatchDropTest, OneLinkOrNoneIsRefused) {
  for (const wchar_t* text : {L"http://a.example/s/Aa1", L"no links here", L""}) {
    EXPECT_FALSE(batchInputOfDrop(holdingText(text))) << text;
    data_->Release();
    data_ = nullptr;
  }
}

TEST_F(BatchDropTest, TheFirstOfTheDroppedFilesIsTaken) {
  const std::optional<BatchOpening> input = batchInputOfDrop(holdingFiles({L"C:\\links\\\u5e16\u5b50.txt", L"C:\\other.csv"}));
  ASSERT_TRUE(input);
  ASSERT_TRUE(input->file);
  EXPECT_EQ(input->file->wstring(), L"C:\\links\\\u5e16\u5b50.txt");
}

// The target says while dragging whether it takes the data, and hands a
// dropped input on once.
TEST_F(BatchDropTest, TheTargetTakesOnlyWhatIsForTheBatchWindow) {
  std::vector<BatchOpening> opened;
  auto* target = new BatchDropTarget([&opened](const BatchOpening& input) { opened.push_back(input); });
  DWORD effect = DROPEFFECT_COPY;
  ASSERT_EQ(target->DragEnter(&holdingText(L"http://a.example/s/Aa1"), MK_LBUTTON, {}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  data_->Release();
  data_ = nullptr;

  IDataObject& several = holdingText(L"http://a.example/s/Aa1 http://b.example/s/Bb2");
  effect = DROPEFFECT_COPY;
  target->DragEnter(&several, MK_LBUTTON, {}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  target->DragOver(MK_LBUTTON, {}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  target->Drop(&several, MK_LBUTTON, {}, &effect);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, "http://a.example/s/Aa1 http://b.example/s/Bb2");
  target->Release();
}

}  // namespace
}  // namespace drovane
