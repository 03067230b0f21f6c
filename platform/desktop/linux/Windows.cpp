#include "platform/desktop/include/Windows.h"

#include <xcb/res.h>

#include <functional>
#include <limits>
#include <mutex>
#include <unordered_map>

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

using CurrentDesktop = std::function<std::optional<uint32_t>()>;

/// Which process made each window, asked once for all the windows that one client made: their ids share
/// everything but the bits that the server leaves each client to choose.
class Creators {
 public:
  explicit Creators(const Connection& x) : m_x(x) {
    const xcb_setup_t* setup = xcb_get_setup(x);
    m_ownBits = setup ? setup->resource_id_mask : 0;
  }

  /// Asks, unless this window's client has been asked about.
  void Ask(xcb_window_t window) {
    if (!m_x.Has(xcb_res_id)) return;
    auto [entry, isNew] = m_byClient.try_emplace(window & ~m_ownBits);
    if (!isNew) return;
    const xcb_res_client_id_spec_t question{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    entry->second.answer =
        m_x.Ask(xcb_res_query_client_ids_reply, xcb_res_query_client_ids(m_x, 1, &question));
  }

  /// The process id, if the server knows it.
  std::optional<int32_t> Read(xcb_window_t window) {
    const auto found = m_byClient.find(window & ~m_ownBits);
    if (found == m_byClient.end()) return std::nullopt;
    Entry& entry = found->second;
    if (!std::exchange(entry.isRead, true)) {
      const auto creator = entry.answer.Get();
      if (creator && creator->num_ids > 0) {
        const auto* id = xcb_res_query_client_ids_ids_iterator(creator.get()).data;
        if (id->length > 0) entry.pid = static_cast<int32_t>(*xcb_res_client_id_value_value(id));
      }
    }
    return entry.pid;
  }

 private:
  struct Entry {
    Pending<xcb_res_query_client_ids_reply_t> answer;
    bool isRead = false;
    std::optional<int32_t> pid;
  };

  const Connection& m_x;
  uint32_t m_ownBits = 0;
  std::unordered_map<uint32_t, Entry> m_byClient;
};

/// All the questions about one window, in two steps: where it is, whether it is mapped and which properties
/// it has, then the properties that it has. Construct many and `Ask` each before reading any, and a whole
/// list of windows takes two round trips; a window with few properties, such as a menu, costs few questions.
/// What the server has told of the frame already is not asked again.
class WindowQuery {
 public:
  WindowQuery(const Connection& x, FramedWindow window, Creators& creators,
              Reply<xcb_get_window_attributes_reply_t> frameAttributes = nullptr)
      : m_x(x),
        m_atoms(x.GetAtoms()),
        m_window(window),
        m_creators(creators),
        m_geometryAnswer(x.Ask(xcb_get_geometry_reply, xcb_get_geometry(x, window.frame))),
        m_namesAnswer(x.Ask(xcb_list_properties_reply, xcb_list_properties(x, window.client))) {
    if (window.client == window.frame && frameAttributes) {
      m_attributes = std::move(frameAttributes);
    } else {
      m_attributesAnswer =
          x.Ask(xcb_get_window_attributes_reply, xcb_get_window_attributes(x, window.client));
    }
  }

  /// Takes the first answers, and asks for the properties that the window has. A window manager records why
  /// it hides a window before it does so, hence the reasons are asked after the map state.
  void Ask() {
    if (std::exchange(m_isAsked, true)) return;
    // Every answer is taken in the order asked, also those that this window turns out not to need: XCB keeps
    // the answers that nobody has taken in a list, which each later answer is looked up in.
    m_geometry = m_geometryAnswer.Get();
    if (!m_attributes) m_attributes = m_attributesAnswer.Get();
    const auto names = m_namesAnswer.Get();
    if (!m_geometry || !m_attributes || !names) return;
    const std::span<const xcb_atom_t> present(xcb_list_properties_atoms(names.get()),
                                              xcb_list_properties_atoms_length(names.get()));
    const auto has = [&](xcb_atom_t name) { return std::ranges::find(present, name) != present.end(); };
    bool isAnyAsked = false;
    const auto ask = [&](xcb_atom_t name, uint32_t maxWords = 1024) {
      if (!has(name)) return PendingProperty();
      isAnyAsked = true;
      return m_x.AskProperty(m_window.client, name, maxWords);
    };
    m_states = ask(m_atoms.netWmState);
    m_desktop = ask(m_atoms.netWmDesktop);
    m_types = ask(m_atoms.netWmWindowType);
    m_opacity = ask(m_atoms.netWmWindowOpacity);
    m_name = ask(m_atoms.netWmName);
    m_legacyName = ask(XCB_ATOM_WM_NAME);
    m_class = ask(XCB_ATOM_WM_CLASS);
    m_pid = ask(m_atoms.netWmPid);
    m_owner = ask(XCB_ATOM_WM_TRANSIENT_FOR, 1);
    // Menus and older programs often state no process id, but the server knows who made them.
    if (!has(m_atoms.netWmPid)) m_creators.Ask(m_window.client);
    // The last answer tells whether the window is still there: the names did, when nothing was asked after.
    m_isManagerStateAsked = isAnyAsked || has(m_atoms.wmState);
    if (m_isManagerStateAsked) m_managerState = m_x.AskProperty(m_window.client, m_atoms.wmState);
  }

  /// Nothing when the window closed before the last question was answered. `current` answers the desktop that
  /// the user is on, if known, and is asked only about a window that is not on screen.
  std::optional<WindowDescription> Read(const CurrentDesktop& current) {
    Ask();
    const Property states = m_states.Get();
    const Property desktop = m_desktop.Get();
    const Property types = m_types.Get();
    const Property opacityValue = m_opacity.Get();
    const Property name = m_name.Get();
    const Property legacyName = m_legacyName.Get();
    const Property windowClass = m_class.Get();
    const Property pid = m_pid.Get();
    const Property owner = m_owner.Get();
    const std::optional<int32_t> creator = pid.Exists() ? std::nullopt : m_creators.Read(m_window.client);
    auto managerState = m_managerState.Get();
    if (!m_geometry || !m_attributes || (m_isManagerStateAsked && !managerState)) return std::nullopt;
    m_isManaged = Property(std::move(managerState)).Word().value_or(kWithdrawn) != kWithdrawn;

    std::string_view classNames = windowClass.Text();
    const std::string_view instanceName = TakeText(classNames);
    constexpr uint32_t kOpaque = std::numeric_limits<uint32_t>::max();
    const double opacity = opacityValue.Word().value_or(kOpaque);

    return WindowDescription{
        .id = m_window.client,
        .frame = m_window.frame,
        .bounds = OuterBounds(*m_geometry),
        .presence = ReadPresence(*m_attributes, states, desktop, current),
        .isManaged = m_isManaged,
        .isMinimized = states.Contains(m_atoms.stateHidden),
        .isFullScreen = states.Contains(m_atoms.stateFullscreen),
        .layer = LayerFrom(m_atoms, types, states, m_attributes->override_redirect),
        .alpha = static_cast<float>(opacity / kOpaque),
        .owner = owner.Word().value_or(0),
        .title = name.Exists() ? TitleFrom(name) : TitleFrom(legacyName),
        .pid = ReadPid(pid, creator),
        .applicationName = Latin1ToUtf8(TakeText(classNames)),
        .bundleId = Latin1ToUtf8(instanceName),
    };
  }

 private:
  static constexpr uint32_t kWithdrawn = 0;

  /// A window on another desktop is unmapped just like a minimised one.
  WindowPresence ReadPresence(const xcb_get_window_attributes_reply_t& attributes, const Property& states,
                              const Property& desktop, const CurrentDesktop& current) const {
    if (states.Contains(m_atoms.stateHidden)) return WindowPresence::kHidden;
    if (attributes.map_state == XCB_MAP_STATE_VIEWABLE) return WindowPresence::kOnScreen;
    const uint32_t itsDesktop = desktop.Word().value_or(kAllDesktops);
    const bool isElsewhere =
        m_isManaged && itsDesktop != kAllDesktops && itsDesktop != current().value_or(itsDesktop);
    return isElsewhere ? WindowPresence::kOnOtherDesktop : WindowPresence::kHidden;
  }

  static int32_t ReadPid(const Property& stated, std::optional<int32_t> creator) {
    if (const auto pid = stated.Word()) return static_cast<int32_t>(*pid);
    return creator.value_or(-1);
  }

  const Connection& m_x;
  const Atoms& m_atoms;
  FramedWindow m_window;
  Creators& m_creators;
  bool m_isAsked = false;
  bool m_isManagerStateAsked = false;
  bool m_isManaged = false;

  Pending<xcb_get_geometry_reply_t> m_geometryAnswer;
  Pending<xcb_get_window_attributes_reply_t> m_attributesAnswer;
  Pending<xcb_list_properties_reply_t> m_namesAnswer;
  Reply<xcb_get_geometry_reply_t> m_geometry;
  Reply<xcb_get_window_attributes_reply_t> m_attributes;
  PendingProperty m_states, m_desktop, m_types, m_opacity, m_name, m_legacyName, m_class, m_pid, m_owner;
  PendingProperty m_managerState;
};

/// The desktop that the user is on; nothing without a window manager that tells.
std::optional<uint32_t> AskCurrentDesktop(const Connection& x) {
  return x.GetProperty(x.Root(), x.GetAtoms().netCurrentDesktop).Word();
}

using WindowTest = bool (*)(const WindowDescription& window);

/// Two threads that each send thousands of questions at once on one connection would each find the other's
/// answers in XCB's list before their own, at every answer. One after the other, each part of a list costs
/// only its own round trips.
constinit std::mutex listMutex;

/// Every answer of a part is read before the next part is asked.
constexpr size_t kFramesPerPart = 512;

}  // namespace

/// The frames are listed at the first part, and described a few hundred at a time.
class WindowSurvey {
 public:
  WindowSurvey(Frames which, WindowTest keep) : m_which(which), m_keep(keep) {}

  WindowSurveyProgress Continue(std::chrono::steady_clock::time_point deadline) {
    if (m_progress != WindowSurveyProgress::kGoingOn) return m_progress;
    const std::scoped_lock lock(listMutex);
    if (!m_x && !List()) return m_progress = WindowSurveyProgress::kFailed;
    do {
      DescribePart();
    } while (m_next < m_frames.size() && std::chrono::steady_clock::now() < deadline);
    if (!m_x->IsAlive()) return m_progress = WindowSurveyProgress::kFailed;
    if (m_next == m_frames.size()) m_progress = WindowSurveyProgress::kDone;
    return m_progress;
  }

  std::vector<WindowDescription> TakeWindows() { return std::exchange(m_windows, {}); }

 private:
  bool List() {
    m_x = Connection::ForLists();
    auto frames = m_x ? ListFramesAsSeen(*m_x, m_which) : std::nullopt;
    if (!frames) return false;
    m_frames = std::move(*frames);
    m_current = AskCurrentDesktop(*m_x);
    m_creators.emplace(*m_x);
    return true;
  }

  void DescribePart() {
    const std::span part =
        std::span(m_frames).subspan(m_next, std::min(kFramesPerPart, m_frames.size() - m_next));
    m_next += part.size();
    std::vector<xcb_window_t> ids;
    ids.reserve(part.size());
    for (const ListedFrame& frame : part) ids.push_back(frame.window);
    const std::vector<FramedWindow> clients = FindClients(*m_x, ids);
    std::vector<WindowQuery> queries;
    queries.reserve(part.size());
    for (size_t i = 0; i < clients.size(); ++i) {
      queries.emplace_back(*m_x, clients[i], *m_creators, std::move(part[i].attributes));
    }
    for (WindowQuery& query : queries) query.Ask();
    for (WindowQuery& query : queries) {
      auto window = query.Read([&] { return m_current; });
      if (window && m_keep(*window)) m_windows.push_back(std::move(*window));
    }
  }

  const Frames m_which;
  const WindowTest m_keep;
  WindowSurveyProgress m_progress = WindowSurveyProgress::kGoingOn;
  std::shared_ptr<Connection> m_x;
  std::vector<ListedFrame> m_frames;
  size_t m_next = 0;  ///< The first frame that is still to be described.
  std::optional<uint32_t> m_current;
  std::optional<Creators> m_creators;
  std::vector<WindowDescription> m_windows;
};

namespace {

bool KeepAll(const WindowDescription&) { return true; }

std::optional<std::vector<WindowDescription>> DescribeFrames(Frames which, WindowTest keep) {
  WindowSurvey survey(which, keep);
  if (survey.Continue(std::chrono::steady_clock::time_point::max()) != WindowSurveyProgress::kDone) {
    return std::nullopt;
  }
  return survey.TakeWindows();
}

}  // namespace

std::optional<WindowDescription> DescribeWindow(WindowId id) {
  const auto x = Connection::Shared();
  if (!x) return std::nullopt;
  // A frame can go while its client stays, so only the client's absence means that it is closed.
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (const xcb_window_t frame = FrameOf(*x, id)) {
      Creators creators(*x);
      if (auto window = WindowQuery(*x, {id, frame}, creators).Read([&] { return AskCurrentDesktop(*x); })) {
        return window;
      }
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
  return DescribeFrames(Frames::kMapped, KeepAll);
}

OnScreenSurvey::OnScreenSurvey() : m_survey(std::make_unique<WindowSurvey>(Frames::kMapped, KeepAll)) {}
OnScreenSurvey::~OnScreenSurvey() = default;

WindowSurveyProgress OnScreenSurvey::Continue(std::chrono::steady_clock::time_point deadline) {
  return m_survey->Continue(deadline);
}

std::vector<WindowDescription> OnScreenSurvey::TakeWindows() { return m_survey->TakeWindows(); }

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
