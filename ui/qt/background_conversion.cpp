#include "ui/qt/background_conversion.h"

#include <QMetaObject>
#include <cassert>
#include <mutex>
#include <thread>
#include <utility>

namespace drovane {

// Where a finished conversion posts its result; the receiver is cleared when
// the BackgroundConversion goes, so a late result finds no one and is dropped.
struct BackgroundConversion::Mailbox {
  std::mutex mutex;
  BackgroundConversion* receiver;
};

BackgroundConversion::BackgroundConversion(PageFetcher& fetcher, QObject* parent)
    : QObject(parent), fetcher_(fetcher), mailbox_(std::make_shared<Mailbox>()) {
  mailbox_->receiver = this;
}

BackgroundConversion::~BackgroundConversion() {
  std::lock_guard lock(mailbox_->mutex);
  mailbox_->receiver = nullptr;
}

void BackgroundConversion::start(decltype(ConversionRoute::convert) convert, Text input, Done done) {
  assert(!running_);
  running_ = true;
  std::thread([mailbox = mailbox_, &fetcher = fetcher_, convert, input = std::move(input),
               done = std::move(done)]() mutable {
    ConversionResult result = convert(input, fetcher);
    std::lock_guard lock(mailbox->mutex);
    if (mailbox->receiver == nullptr) return;
    BackgroundConversion* receiver = mailbox->receiver;
    // Queued: runs on the receiver's thread, and is discarded if the
    // receiver is destroyed before the event is delivered.
    QMetaObject::invokeMethod(
        receiver,
        [receiver, result = std::move(result), done = std::move(done)] {
          receiver->running_ = false;
          done(result);
        },
        Qt::QueuedConnection);
  }).detach();
}

}  // namespace drovane
