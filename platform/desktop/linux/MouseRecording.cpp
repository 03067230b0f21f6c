#include "platform/desktop/linux/MouseRecording.h"

#include <xcb/record.h>

#include <cstring>

#include "platform/desktop/linux/Buttons.h"

namespace platform::desktop {
namespace {

/// The server holds recorded events back until it writes to some client, which on a quiet desktop can take
/// for ever. So this asks it something, and does not wait for the answer.
void NudgeServer() {
  if (const auto x = Connection::Shared()) {
    x->Ask(xcb_get_input_focus_reply, xcb_get_input_focus(*x));
    xcb_flush(*x);
  }
}

}  // namespace

std::unique_ptr<MouseRecording> MouseRecording::Start() {
  auto recording = std::make_unique<MouseRecording>();
  recording->m_data = Connection::Open();
  if (!recording->m_data || !recording->m_data->Has(xcb_record_id)) return nullptr;
  const Connection& x = *recording->m_data;

  if (const auto pointer = x.Ask(xcb_query_pointer_reply, xcb_query_pointer(x, x.Root())).Get()) {
    recording->m_buttonsDown[kLeftButton] = pointer->mask & XCB_BUTTON_MASK_1;
    recording->m_buttonsDown[kMiddleButton] = pointer->mask & XCB_BUTTON_MASK_2;
    recording->m_buttonsDown[kRightButton] = pointer->mask & XCB_BUTTON_MASK_3;
  }

  const xcb_record_context_t context = xcb_generate_id(x);
  const xcb_record_client_spec_t clients = XCB_RECORD_CS_ALL_CLIENTS;
  const xcb_record_range_t range{.device_events = {XCB_BUTTON_PRESS, XCB_MOTION_NOTIFY}};
  xcb_record_create_context(x, context, 0, 1, 1, &clients, &range);

  // The first answer says that recording has begun.
  const auto cookie = xcb_record_enable_context(x, context);
  recording->m_request = cookie.sequence;
  if (!x.Ask(xcb_record_enable_context_reply, cookie).Get()) return nullptr;
  return recording;
}

std::vector<MouseRecording::Entry> MouseRecording::Take() {
  std::vector<Entry> entries;
  void* answer = nullptr;
  while (xcb_poll_for_reply(*m_data, m_request, &answer, nullptr) && answer) {
    const Reply<xcb_record_enable_context_reply_t> batch(
        static_cast<xcb_record_enable_context_reply_t*>(answer));
    std::span bytes(xcb_record_enable_context_data(batch.get()),
                    xcb_record_enable_context_data_length(batch.get()));

    // Button and motion events share one layout.
    for (xcb_button_press_event_t event; bytes.size() >= sizeof event; bytes = bytes.subspan(sizeof event)) {
      std::memcpy(&event, bytes.data(), sizeof event);
      if (const auto action = Classify(event)) entries.push_back({*action, {event.root_x, event.root_y}});
    }
  }
  m_data->DiscardEvents();
  NudgeServer();
  return entries;
}

std::optional<MouseAction> MouseRecording::Classify(const xcb_button_press_event_t& event) {
  using enum MouseAction;
  if (event.response_type == XCB_MOTION_NOTIFY) {
    if (m_buttonsDown[kLeftButton]) return kLeftDragged;
    if (m_buttonsDown[kRightButton]) return kRightDragged;
    return m_buttonsDown.any() ? kOtherDragged : kMoved;
  }

  const bool isDown = event.response_type == XCB_BUTTON_PRESS;
  if (event.detail >= kWheelUp && event.detail <= kWheelRight) {
    return isDown ? std::optional(kScrolled) : std::nullopt;
  }
  m_buttonsDown[event.detail] = isDown;
  if (event.detail == kLeftButton) return isDown ? kLeftDown : kLeftUp;
  if (event.detail == kRightButton) return isDown ? kRightDown : kRightUp;
  return isDown ? kOtherDown : kOtherUp;
}

}  // namespace platform::desktop
