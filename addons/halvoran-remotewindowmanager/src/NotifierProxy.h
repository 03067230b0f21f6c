#pragma once

#include <cstdint>
#include <functional>

#include "addons/halvoran-remotewindowmanager/src/Records.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Emits the three window events, and tells `WindowManager` of the two that concern it. JavaScript thread
/// only.
class NotifierProxy {
 public:
  using RectFunction = std::function<void(uint64_t windowId, const WindowRect&)>;
  using CreatedFunction = std::function<void(uint64_t windowId, uint64_t pid)>;

  /// Keeps the functions of `Init` in place for as long as it lives. Hold it as the last member of whatever
  /// they call, so that it goes first.
  class Registration {
   public:
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { m_notifier.Init({}, {}); }

   private:
    friend NotifierProxy;
    explicit Registration(NotifierProxy& notifier) : m_notifier(notifier) {}

    NotifierProxy& m_notifier;
  };

  static NotifierProxy& GetInstance();

  /// Each function is asked for after its event is sent, so the event's receiver may end the registration.
  [[nodiscard]] Registration Register(RectFunction onRectChanged, CreatedFunction onCreated);
  void Init(RectFunction onRectChanged, CreatedFunction onCreated);

  static void OnWindowActivedChanged(uint64_t windowId, bool actived);
  static void OnWindowStatusChanged(uint64_t windowId, WindowStatus status);
  void OnWindowRectChanged(uint64_t windowId, const WindowRect& rect) const;
  void OnWindowObserverCreate(uint64_t windowId, uint64_t pid) const;

 private:
  RectFunction m_onRectChanged;
  CreatedFunction m_onCreated;
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
