#include "platform/desktop/include/Windows.h"

#include <xcb/res.h>

#include <limits>
#include <mutex>

#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/WindowTree.h"

namespace platform::desktop {
namespace {

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  for (const unsigned char code : latin1) {
    if (code >= 0x80) utf8 += static_cast<char>(0xC0 | code >> 6);
    utf8 += static_cast<char>(code >= 0x80 ? 0x80 | (code & 0x3F) : code);
  }
  return utf8;
}

/// Takes the first of a property's NUL-separated texts off `texts`.
std::string_view TakeText(std::string_view& texts) {
  const std::string_view first = texts.substr(0, texts.find('\0'));
  texts.remove_prefix(std::min(first.size() + 1, texts.size()));
  return first;
}

std::optional<std::string> TitleFrom(const Property& name) {
  if (!name.Exists()) return std::nullopt;
  std::string_view texts = name.Text();
  const std::string_view title = TakeText(texts);
  return name.Type() == XCB_ATOM_STRING ? Latin1ToUtf8(title) : std::string(title);
}

int LayerFrom(const Atoms& atoms, const Property& types, const Property& states, bool isPopUp) {
  if (types.Contains(atoms.typeDesktop)) return kDesktopLayer;
  if (types.Contains(atoms.typeDock)) return kDockLayer;
  if (isPopUp) return kPopUpLayer;
  const bool isOrdinary =
      types.Words().empty() || types.Contains(atoms.typeNormal) || types.Contains(atoms.typeDialog);
  if (!isOrdinary || states.Contains(atoms.stateAbove)) return kFloatingLayer;
  return states.Contains(atoms.stateBelow) ? kBelowNormalLayer : kNormalLayer;
}

/// All the questions about one window. Construct many before reading any, and a whole list of
/// windows takes one round trip.
class WindowQuery {
 public:
  WindowQuery(const Connection& x, FramedWindow window)
      : m_atoms(x.GetAtoms()),
        m_window(window),
        m_geometry(x.Ask(xcb_get_geometry_reply, xcb_get_geometry(x, window.frame))),
        m_attributes(x.Ask(xcb_get_window_attributes_reply, xcb_get_window_attributes(x, window.client))),
        m_states(x.AskProperty(window.client, m_atoms.netWmState)),
        m_desktopAnswer(x.AskProperty(window.client, m_atoms.netWmDesktop)),
        m_currentDesktopAnswer(x.AskProperty(x.Root(), m_atoms.netCurrentDesktop)),
        m_types(x.AskProperty(window.client, m_atoms.netWmWindowType)),
        m_opacity(x.AskProperty(window.client, m_atoms.netWmWindowOpacity)),
        m_name(x.AskProperty(window.client, m_atoms.netWmName)),
        m_legacyName(x.AskProperty(window.client, XCB_ATOM_WM_NAME)),
        m_class(x.AskProperty(window.client, XCB_ATOM_WM_CLASS)),
        m_pidAnswer(x.AskProperty(window.client, m_atoms.netWmPid)),
        m_owner(x.AskProperty(window.client, XCB_ATOM_WM_TRANSIENT_FOR, 1)),
        m_creatorAnswer(AskCreator(x, window.client)),
        m_managerState(x.AskProperty(window.client, m_atoms.wmState)) {}

  /// Nothing when the window closed before the last question was answered.
  std::optional<WindowDescription> Read() {
    // Every answer is taken in the order asked, also those that this window turns out not to need: XCB keeps
    // the answers that nobody has taken in a list, which each later answer is looked up in.
    const auto geometry = m_geometry.Get();
    const auto attributes = m_attributes.Get();
    const Property states = m_states.Get();
    m_desktop = m_desktopAnswer.Get();
    m_currentDesktop = m_currentDesktopAnswer.Get();
    const Property types = m_types.Get();
    const Property opacityValue = m_opacity.Get();
    const Property name = m_name.Get();
    const Property legacyName = m_legacyName.Get();
    const Property windowClass = m_class.Get();
    m_pid = m_pidAnswer.Get();
    const Property owner = m_owner.Get();
    m_creator = m_creatorAnswer.Get();
    auto managerState = m_managerState.Get();
    if (!geometry || !attributes || !managerState) return std::nullopt;
    m_isManaged = Property(std::move(managerState)).Word().value_or(kWithdrawn) != kWithdrawn;

    std::string_view classNames = windowClass.Text();
    const std::string_view instanceName = TakeText(classNames);
    constexpr uint32_t kOpaque = std::numeric_limits<uint32_t>::max();
    const double opacity = opacityValue.Word().value_or(kOpaque);

    return WindowDescription{
        .id = m_window.client,
        .frame = m_window.frame,
        .bounds = OuterBounds(*geometry),
        .presence = ReadPresence(*attributes, states),
        .isManaged = m_isManaged,
        .isMinimized = states.Contains(m_atoms.stateHidden),
        .isFullScreen = states.Contains(m_atoms.stateFullscreen),
        .layer = LayerFrom(m_atoms, types, states, attributes->override_redirect),
        .alpha = static_cast<float>(opacity / kOpaque),
        .owner = owner.Word().value_or(0),
        .title = name.Exists() ? TitleFrom(name) : TitleFrom(legacyName),
        .pid = ReadPid(),
        .applicationName = Latin1ToUtf8(TakeText(classNames)),
        .bundleId = Latin1ToUtf8(instanceName),
    };
  }

 private:
  static constexpr uint32_t kWithdrawn = 0;

  static Pending<xcb_res_query_client_ids_reply_t> AskCreator(const Connection& x, xcb_window_t window) {
    if (!x.Has(xcb_res_id)) return {};
    const xcb_res_client_id_spec_t question{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    return x.Ask(xcb_res_query_client_ids_reply, xcb_res_query_client_ids(x, 1, &question));
  }

  /// A window on another desktop is unmapped just like a minimised one.
  WindowPresence ReadPresence(const xcb_get_window_attributes_reply_t& attributes, const Property& states) {
    if (states.Contains(m_atoms.stateHidden)) return WindowPresence::kHidden;
    if (attributes.map_state == XCB_MAP_STATE_VIEWABLE) return WindowPresence::kOnScreen;
    const uint32_t desktop = m_desktop.Word().value_or(kAllDesktops);
    const uint32_t current = m_currentDesktop.Word().value_or(desktop);
    const bool isElsewhere = m_isManaged && desktop != kAllDesktops && desktop != current;
    return isElsewhere ? WindowPresence::kOnOtherDesktop : WindowPresence::kHidden;
  }

  /// Menus and older programs often state no process id, but the server knows who made them.
  int32_t ReadPid() {
    if (const auto stated = m_pid.Word()) return static_cast<int32_t>(*stated);
    if (!m_creator || m_creator->num_ids == 0) return -1;
    const auto* id = xcb_res_query_client_ids_ids_iterator(m_creator.get()).data;
    return id->length > 0 ? static_cast<int32_t>(*xcb_res_client_id_value_value(id)) : -1;
  }

  const Atoms& m_atoms;
  FramedWindow m_window;
  bool m_isManaged = false;

  // Asked in this order. A window manager records why it hides a window before it does so, hence
  // the reasons are read after the map state.
  Pending<xcb_get_geometry_reply_t> m_geometry;
  Pending<xcb_get_window_attributes_reply_t> m_attributes;
  PendingProperty m_states, m_desktopAnswer, m_currentDesktopAnswer;
  PendingProperty m_types, m_opacity, m_name, m_legacyName, m_class, m_pidAnswer, m_owner;
  Pending<xcb_res_query_client_ids_reply_t> m_creatorAnswer;
  PendingProperty m_managerState;

  // What `Read` has taken of the answers that only some windows need.
  Property m_desktop{nullptr}, m_currentDesktop{nullptr}, m_pid{nullptr};
  Reply<xcb_res_query_client_ids_reply_t> m_creator;
};

using WindowTest = bool (*)(const WindowDescription& window);

std::optional<std::vector<WindowDescription>> DescribeFrames(Frames which, WindowTest keep) {
  const auto x = Connection::Shared();
  // Two threads that each send thousands of questions at once on the shared connection would each find the
  // other's answers in XCB's list before their own, at every answer. One after the other, each list costs
  // only its own round trips.
  static constinit std::mutex mutex;
  const std::scoped_lock lock(mutex);
  const auto frames = x ? ListFrames(*x, which) : std::nullopt;
  if (!frames) return std::nullopt;

  std::vector<WindowQuery> queries;
  queries.reserve(frames->size());
  for (const FramedWindow& frame : FindClients(*x, *frames)) queries.emplace_back(*x, frame);

  std::vector<WindowDescription> windows;
  for (WindowQuery& query : queries) {
    auto window = query.Read();
    if (window && keep(*window)) windows.push_back(std::move(*window));
  }
  if (!x->IsAlive()) return std::nullopt;
  return windows;
}

}  // namespace

std::optional<WindowDescription> DescribeWindow(WindowId id) {
  const auto x = Connection::Shared();
  if (!x) return std::nullopt;
  // A frame can go while its client stays, so only the client's absence means that it is closed.
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (const xcb_window_t frame = FrameOf(*x, id)) {
      if (auto window = WindowQuery(*x, {id, frame}).Read()) return window;
    }
  }
  return std::nullopt;
}

std::optional<std::vector<WindowDescription>> ListWindows() {
  return DescribeFrames(Frames::kAll, [](const WindowDescription& window) {
    // Toolkits keep many helper windows that are never shown.
    return (window.isManaged || window.IsOnScreen()) && window.layer != kDesktopLayer;
  });
}

std::optional<std::vector<WindowDescription>> ListOnScreenWindows() {
  return DescribeFrames(Frames::kMapped, [](const WindowDescription&) { return true; });
}

bool ActivateWindow(WindowId id) {
  const auto x = Connection::Shared();
  const auto window = x ? DescribeWindow(id) : std::nullopt;
  if (!window) return false;
  const Atoms& atoms = x->GetAtoms();
  if (window->presence == WindowPresence::kOnOtherDesktop) {
    const auto desktop = x->GetProperty(id, atoms.netWmDesktop).Word();
    if (desktop) x->TellWindowManager(x->Root(), atoms.netCurrentDesktop, {*desktop});
  }
  return x->TellWindowManager(id, atoms.netActiveWindow, {kOnBehalfOfUser});
}

}  // namespace platform::desktop
