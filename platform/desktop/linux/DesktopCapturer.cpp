// A picture is always composed from the pixels of the windows that it shows, and never read from the screen.
// So a left-out window cannot slip in by moving or appearing at an unlucky moment.

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "platform/desktop/include/Images.h"
#include "platform/desktop/linux/Backdrop.h"
#include "platform/desktop/linux/CanvasMemory.h"
#include "platform/desktop/linux/ChangeWatch.h"
#include "platform/desktop/linux/DamageLog.h"
#include "platform/desktop/linux/Redirection.h"
#include "platform/desktop/linux/Surface.h"

namespace platform::desktop {
namespace {

/// Each place, with its size, that a frame has been given.
using PlacedFrames = std::unordered_map<xcb_window_t, std::vector<Rect>>;

/// A frame in the picture at hand.
struct Layer {
  const Surface* surface = nullptr;
  bool isShown = false;
  bool isBlended = false;
  float opacity = 1;
  Region drawn;    ///< What of it goes into the picture.
  Region changed;  ///< What has been drawn into it since the last picture, as far as we know.
};

/// What is remembered of a frame from one picture to the next.
struct FrameHistory {
  WindowId client = 0;
  bool isShown = false;
  /// Of its pixels; empty when it has been given fresh ones, which start as a copy of the screen.
  Size size;
};

}  // namespace

class DesktopCapturer::Session {
 public:
  /// The `onScreen` windows were there before the redirection, which has dealt with their pixels.
  Session(std::unique_ptr<Renderer> renderer, const Rect& area, std::span<const WindowDescription> onScreen)
      : m_renderer(std::move(renderer)),
        m_damage(m_renderer->X()),
        m_watch(m_renderer->X(), m_damage),
        m_lastLeftOut{{XCB_NONE, area}} {
    for (const WindowDescription& window : onScreen) m_history[window.frame].size = window.bounds.GetSize();
  }

  bool IsAlive() const { return m_renderer->X().IsAlive(); }
  DesktopChanges TakeChanges() { return m_watch.TakeChanges(); }

  graphics::Image Capture(const Rect& area, std::span<const WindowDescription> onScreen,
                          std::span<const WindowId> shown) {
    Canvas* canvas = m_renderer->IdleCanvas(area.GetSize());
    if (!canvas) return {};
    if (!m_backdrop || m_backdrop->Area() != area) m_backdrop.emplace(*m_renderer, area);
    if (IsStill(area, onScreen, shown)) {
      DrawParts(m_lastLayers, area, *canvas, m_memory.Redraw(*canvas, area, m_clipped));
      m_lastCanvas = canvas;
      return canvas->Read();
    }

    std::vector<Layer> layers = ReadLayers(onScreen, ShownSet(shown));
    m_lastLayers.clear();
    if (layers.empty() || layers.back().surface->frame != m_backdrop->Window()) {
      // What has been drawn was asked for, and would be missed by the next picture.
      m_memory.Forget();
      m_surveyedFrames.clear();
      m_surfaces.clear();
      return {};
    }
    ScrubFreshPixels(std::span(layers).first(layers.size() - 1));
    Draw(layers, area, *canvas);
    m_lastCanvas = canvas;
    NoteStill(onScreen, std::move(layers));
    return canvas->Read();
  }

  std::vector<Rect> Changes() const {
    std::vector<Rect> parts;
    if (!m_backdrop) return parts;
    for (const xcb_rectangle_t& part :
         m_memory.LastChange().RelativeTo(m_backdrop->Area().GetOrigin()).Rectangles()) {
      parts.push_back({part.x, part.y, part.width, part.height});
    }
    return parts;
  }

  void Overdrawn(const Rect& part) {
    if (m_lastCanvas) m_memory.Outdate(*m_lastCanvas, Region(part).MovedBy(m_backdrop->Area().GetOrigin()));
  }

 private:
  /// Whether the picture would be made of the same layers as the last, with the same pixels: nothing has been
  /// drawn, no window has come, gone or changed, and the caller's lists are those of the last picture. Then
  /// only what the canvas at hand has missed is worth drawing, and that costs a tick nothing for each window
  /// that stays as it was.
  bool IsStill(const Rect& area, std::span<const WindowDescription> onScreen,
               std::span<const WindowId> shown) {
    const auto isSame = [](const WindowDescription& window, const WindowDescription& last) {
      return window.id == last.id && window.frame == last.frame && window.alpha == last.alpha;
    };
    return !m_lastLayers.empty() && area == m_clippedArea && m_watch.Changes() == m_surveyedAt &&
           m_damage.IsQuiet() && std::ranges::equal(shown, m_shownList) &&
           std::ranges::equal(onScreen, m_stillWindows, isSame);
  }

  /// Keeps what `IsStill` compares the next picture's makings with.
  void NoteStill(std::span<const WindowDescription> onScreen, std::vector<Layer> layers) {
    m_stillWindows.clear();
    for (const WindowDescription& window : onScreen) {
      m_stillWindows.push_back({.id = window.id, .frame = window.frame, .alpha = window.alpha});
    }
    m_lastLayers = std::move(layers);
  }

  /// The same windows as a set, made anew only when they are not those of the last call.
  const std::unordered_set<WindowId>& ShownSet(std::span<const WindowId> shown) {
    if (!std::ranges::equal(shown, m_shownList)) {
      m_shownList.assign(shown.begin(), shown.end());
      m_shown = std::unordered_set<WindowId>(shown.begin(), shown.end());
    }
    return m_shown;
  }

  /// Front to back and the backdrop last, without the windows that have gone since they were listed.
  std::vector<Layer> ReadLayers(std::span<const WindowDescription> onScreen,
                                const std::unordered_set<WindowId>& shown) {
    const Connection& x = m_renderer->X();
    std::vector<xcb_window_t> frames;
    for (const WindowDescription& window : onScreen) frames.push_back(window.frame);
    frames.push_back(m_backdrop->Window());
    // While nothing but pixels has changed, what the server told of the frames last time still holds, and
    // only what has been drawn is worth asking.
    std::unordered_set<xcb_window_t> mapped = m_watch.TakeMappedFrames();
    const bool isSurveyed = mapped.empty() && frames == m_surveyedFrames && m_watch.Changes() == m_surveyedAt;
    if (!isSurveyed) {
      m_surveyedAt = m_watch.Changes();
      SurveyFrames(frames);
      mapped.merge(m_watch.TakeMappedFrames());
    }
    // The background is drawn into the root, where the backdrop does not see it.
    std::vector<xcb_window_t> drawnInto = frames;
    drawnInto.push_back(x.Root());
    auto drawings = m_damage.Ask(drawnInto);

    for (auto& [frame, places] : m_watch.TakePlacedFrames()) {
      std::ranges::move(places, std::back_inserter(m_placed[frame]));
    }

    // Fresh pixels start as a copy of the screen, which the server does not count as drawing. And a frame
    // that is mapped may be a new window under the id of one that has gone, with what followed its drawing.
    for (const xcb_window_t frame : mapped) {
      m_mapped.insert(frame);
      m_history[frame].size = {};
      m_damage.Forget(frame);
    }
    if (!isSurveyed) {
      const std::unordered_set<xcb_window_t> present(frames.begin(), frames.end());
      std::erase_if(m_history, [&](const auto& entry) { return !present.contains(entry.first); });
    }

    std::vector<Layer> layers;
    for (size_t i = 0; i < frames.size(); ++i) {
      const std::optional<Surface>& surface = m_surfaces.at(frames[i]);
      const auto drawn = DamageLog::Read(drawings[i]);
      if (!surface || surface->pixels == XCB_NONE) continue;
      Region changed =
          drawn && !mapped.contains(frames[i]) ? drawn->MovedBy(surface->inside) : Region(surface->bounds);
      if (i == onScreen.size()) {
        layers.push_back({.surface = &*surface,
                          .isShown = true,
                          .drawn = m_backdrop->Area(),
                          .changed = std::move(changed)});
      } else if (frames[i] != m_backdrop->Window()) {
        const WindowDescription& window = onScreen[i];
        const bool isBlended = m_canBlend && (window.alpha < 1 || m_renderer->HasAlpha(surface->visual));
        layers.push_back({&*surface, Admit(window, shown), isBlended, window.alpha, {}, std::move(changed)});
      }
    }
    m_backdrop->NoteRootDrawn(DamageLog::Read(drawings.back()));
    return layers;
  }

  /// Asks anew what the server may tell otherwise than last time of the `frames`: of those that are new to
  /// the list, and those whose place, size, shape or map state may have changed.
  void SurveyFrames(std::span<const xcb_window_t> frames) {
    const Connection& x = m_renderer->X();
    // Taken before the questions, so that a change while they are under way is asked again next time.
    const ChangeWatch::ChangedFrames changed = m_watch.TakeChangedFrames();
    // Answers are read in the order asked: XCB looks each up in a list of those that have come, from the
    // oldest, so an early one left unread would cost every later one a walk past it.
    if (changed.isEvery) {
      auto compositor =
          x.Ask(xcb_get_selection_owner_reply, xcb_get_selection_owner(x, x.GetAtoms().compositorSelection));
      // Without a compositor the user sees every window opaque, and so does the picture.
      const auto owner = compositor.Get();
      m_canBlend = owner && owner->owner != XCB_NONE;
    }
    std::vector<xcb_window_t> asked;
    for (const xcb_window_t frame : frames) {
      if (changed.isEvery || changed.frames.contains(frame) || !m_surfaces.contains(frame)) {
        asked.push_back(frame);
      }
    }
    std::vector<std::optional<Surface>> answers = QuerySurfaces(x, asked);
    for (size_t i = 0; i < asked.size(); ++i) m_surfaces.insert_or_assign(asked[i], std::move(answers[i]));
    if (!std::ranges::equal(frames, m_surveyedFrames)) {
      const std::unordered_set<xcb_window_t> present(frames.begin(), frames.end());
      std::erase_if(m_surfaces, [&](const auto& entry) { return !present.contains(entry.first); });
      m_surveyedFrames.assign(frames.begin(), frames.end());
    }
  }

  /// Notes whose frame this is, and answers whether it belongs in the picture.
  bool Admit(const WindowDescription& window, const std::unordered_set<WindowId>& shown) {
    FrameHistory& history = m_history[window.frame];
    if (history.client != window.id) {
      // A frame outlives its client by a moment, and all that time shows the client's title and last pixels.
      if (history.client != 0 && window.id == window.frame) return history.isShown;
      history.client = window.id;
      m_watch.Follow(window.frame);
      m_watch.Follow(window.id);
    }
    history.isShown = shown.contains(window.id) && !IsDeserted(window);
    return history.isShown;
  }

  /// Whether this is a frame that had lost its client when we first saw it, so that nobody can tell whose
  /// pixels it holds. Under a window manager, nothing else is both unmanaged and no pop-up.
  bool IsDeserted(const WindowDescription& window) const {
    if (window.id != window.frame || window.isManaged || window.layer != kNormalLayer) return false;
    const Connection& x = m_renderer->X();
    return !window.title && window.applicationName.empty() &&
           x.GetProperty(x.Root(), x.GetAtoms().netCurrentDesktop).Exists();
  }

  /// Sets what is `drawn` of each shown layer: its shape. Fresh pixels are scrubbed wherever they may be a
  /// copy of a left-out window before anything is drawn from them, so that the picture shows the scrub there
  /// until the application paints, however long it takes.
  void ScrubFreshPixels(std::span<Layer> layers) {
    const auto placed = std::exchange(m_placed, {});
    const std::unordered_map<xcb_window_t, Region> hidden = FindHiddenFrames(layers, placed);
    for (Layer& layer : layers) {
      const Surface& surface = *layer.surface;
      FrameHistory& history = m_history[surface.frame];
      // Resized and back again is resized too.
      const auto places = placed.find(surface.frame);
      const bool isResized =
          places != placed.end() && std::ranges::any_of(places->second, [&](const Rect& place) {
            return place.GetSize() != history.size;
          });
      if (history.size != surface.bounds.GetSize() || isResized) {
        history.size = surface.bounds.GetSize();
        // What it copied of itself is its own.
        Region doubtful;
        for (const auto& [frame, part] : hidden) {
          if (frame != surface.frame) doubtful |= part;
        }
        Scrub(*m_renderer, surface.frame, surface.shape & doubtful);
      }
      if (layer.isShown) layer.drawn = surface.shape;
    }
  }

  /// Where each frame that is not shown now may have shown since the last picture, at a moment when the
  /// screen was copied: where it was then, where it is now, and anywhere that it was `placed` meanwhile, if
  /// it was on the screen at all.
  std::unordered_map<xcb_window_t, Region> FindHiddenFrames(std::span<const Layer> layers,
                                                            const PlacedFrames& placed) {
    const auto mapped = std::exchange(m_mapped, {});
    std::unordered_map<xcb_window_t, Region> hidden = std::exchange(m_lastLeftOut, {});
    std::unordered_map<xcb_window_t, const Surface*> surfaces;
    for (const Layer& layer : layers) {
      if (!placed.empty()) surfaces[layer.surface->frame] = layer.surface;
      if (!layer.isShown) {
        hidden[layer.surface->frame] |= layer.surface->shape;
        m_lastLeftOut[layer.surface->frame] = layer.surface->shape;
      }
    }
    for (const auto& [frame, places] : placed) {
      const auto surface = surfaces.find(frame);
      const bool isOnScreen = surface != surfaces.end();
      if (!hidden.contains(frame) && (isOnScreen || !mapped.contains(frame))) continue;
      for (const Rect& place : places) {
        if (!isOnScreen) {
          hidden[frame] |= place;
        } else if (place != surface->second->bounds) {
          // Its shape, as far as we know it.
          const Surface& now = *surface->second;
          hidden[frame] |= now.shape.MovedBy(place.GetOrigin()).RelativeTo(now.bounds.GetOrigin()) & place;
        }
      }
    }
    return hidden;
  }

  /// Touches each pixel once, unless a translucent window lies over it, and only where the canvas does not
  /// show it already.
  void Draw(std::span<Layer> layers, const Rect& area, Canvas& canvas) {
    Layout offered;
    offered.reserve(layers.size());
    for (const Layer& layer : layers) {
      offered.push_back(
          {layer.surface->frame, layer.surface->bounds, layer.drawn, layer.isBlended, layer.opacity});
    }
    Clip(std::move(offered), area);
    // The backdrop, which comes last, is painted where it shows.
    Region leftOut;
    for (const Layer& layer : layers) {
      if (!layer.isShown) leftOut |= layer.surface->shape;
    }
    layers.back().changed |= m_backdrop->Repaint(m_clipped.back().drawn, leftOut);
    for (size_t i = 0; i < layers.size(); ++i) {
      Layer& layer = layers[i];
      layer.drawn = m_clipped[i].drawn;
      m_memory.Outdate(layer.surface->frame, layer.changed, layer.drawn);
    }
    DrawParts(layers, area, canvas, m_memory.Redraw(canvas, area, m_clipped));
  }

  /// Works out what each of the `offered` frames comes to show of `area`, which depends on all those in front
  /// of it, and so only when any of them has changed; and then only where any has, while the same frames are
  /// offered in the same order.
  void Clip(Layout offered, const Rect& area) {
    if (area == m_clippedArea && offered == m_offered) return;
    const bool isSameFrames =
        area == m_clippedArea &&
        std::ranges::equal(offered, m_offered, {}, &Placement::frame, &Placement::frame);
    if (!isSameFrames) {
      m_clipped = ClipWhole(offered, area);
    } else {
      Region changed;
      for (size_t i = 0; i < offered.size(); ++i) {
        if (offered[i] != m_offered[i]) changed |= m_offered[i].drawn | offered[i].drawn;
      }
      // Beyond what they covered before or cover now, each frame shows what it showed.
      const Rect around = changed.Extents();
      Region open = changed & area;
      for (size_t i = 0; i < offered.size(); ++i) {
        const Placement& placement = offered[i];
        const bool isMoved = placement != m_offered[i];
        if (!isMoved && !placement.drawn.Extents().Intersects(around)) continue;
        const Region kept = isMoved ? Region() : m_clipped[i].drawn - changed;
        m_clipped[i] = placement;
        m_clipped[i].drawn = kept | (placement.drawn & open);
        if (!placement.isBlended) open = open - placement.drawn;
      }
    }
    m_offered = std::move(offered);
    m_clippedArea = area;
  }

  /// What each frame shows of `area` with all those in front of it. Each is cut by those opaque ones alone
  /// that lie in the same squares of the area, all at once: one by one, cutting thousands of small frames out
  /// of what is left open would cost each a walk past the holes of all before it.
  static Layout ClipWhole(Layout layout, const Rect& area) {
    constexpr int kSquare = 64;
    const int columns = (area.width + kSquare - 1) / kSquare;
    const int rows = (area.height + kSquare - 1) / kSquare;
    // The opaque frames so far that lie in each square, and the last frame that looked at each.
    std::vector<std::vector<size_t>> squares(static_cast<size_t>(columns) * rows);
    std::vector<size_t> lookedAt(layout.size(), SIZE_MAX);
    for (size_t i = 0; i < layout.size(); ++i) {
      Placement& placement = layout[i];
      placement.drawn = placement.drawn & area;
      const Rect around = placement.drawn.Extents();
      const Rect box = around.RelativeTo(area.GetOrigin());
      if (box.IsEmpty()) continue;
      const int left = box.x / kSquare, right = (box.x + box.width - 1) / kSquare;
      const int top = box.y / kSquare, bottom = (box.y + box.height - 1) / kSquare;
      std::vector<xcb_rectangle_t> inFront;
      for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
          std::vector<size_t>& square = squares[static_cast<size_t>(row) * columns + column];
          for (const size_t front : square) {
            if (std::exchange(lookedAt[front], i) == i) continue;
            // Only what lies around it, of a shape that may have thousands of rectangles elsewhere.
            std::ranges::move((layout[front].drawn & around).Rectangles(), std::back_inserter(inFront));
          }
          if (!placement.isBlended) square.push_back(i);
        }
      }
      if (!inFront.empty()) placement.drawn = placement.drawn - Region(inFront);
    }
    return layout;
  }

  /// Draws the `redraw` part of the picture of `layers`, as they are drawn.
  void DrawParts(std::span<const Layer> layers, const Rect& area, Canvas& canvas, const Region& redraw) {
    if (redraw.IsEmpty()) return;
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
      const Region part = (layer->drawn & redraw).RelativeTo(area.GetOrigin());
      if (part.IsEmpty()) continue;
      const Picture source = m_renderer->PictureOf(layer->surface->pixels, layer->surface->visual);
      const Point origin = layer->surface->bounds.RelativeTo(area.GetOrigin()).GetOrigin();
      if (layer->isBlended) {
        canvas.Blend(source, origin, part, layer->opacity);
      } else {
        canvas.Copy(source, origin, part);
      }
    }
  }

  const std::unique_ptr<Renderer> m_renderer;
  DamageLog m_damage;
  ChangeWatch m_watch;
  CanvasMemory m_memory;
  const Canvas* m_lastCanvas = nullptr;
  std::optional<Backdrop> m_backdrop;
  // What the last picture was made of, while the next may be the same.
  std::vector<Layer> m_lastLayers;
  std::vector<WindowDescription> m_stillWindows;  ///< Only what the layers depend on.
  std::vector<WindowId> m_shownList;
  std::unordered_set<WindowId> m_shown;
  // The layers as the last picture was offered them, and what each came to show of `m_clippedArea`.
  Layout m_offered;
  Layout m_clipped;
  Rect m_clippedArea;
  std::unordered_map<xcb_window_t, FrameHistory> m_history;
  // What the server told of the frames at the last survey, when the watch had heard of so many changes.
  std::vector<xcb_window_t> m_surveyedFrames;
  /// Of each of those, as the server last told; the layers point into it.
  std::unordered_map<xcb_window_t, std::optional<Surface>> m_surfaces;
  bool m_canBlend = false;
  uint64_t m_surveyedAt = 0;
  /// Where each left-out frame was at the time of the last picture.
  std::unordered_map<xcb_window_t, Region> m_lastLeftOut;
  /// Where frames have been put since the last picture, and those that have been mapped.
  PlacedFrames m_placed;
  std::unordered_set<xcb_window_t> m_mapped;
};

DesktopCapturer::DesktopCapturer() = default;
DesktopCapturer::~DesktopCapturer() = default;

void DesktopCapturer::Overdrawn(const Rect& part) {
  if (m_session) m_session->Overdrawn(part);
}

std::vector<Rect> DesktopCapturer::Changes() const {
  return m_session ? m_session->Changes() : std::vector<Rect>();
}

DesktopChanges DesktopCapturer::TakeChanges() {
  return m_session ? m_session->TakeChanges() : DesktopChanges{.isAll = true};
}

graphics::Image DesktopCapturer::Capture(const Rect& area, std::span<const WindowDescription> onScreen,
                                         std::span<const WindowId> shown) {
  if (!m_session || !m_session->IsAlive()) {
    m_session.reset();
    auto renderer = Renderer::Open();
    if (!renderer || !Redirect(*renderer, renderer->X().Root())) return {};
    m_session = std::make_unique<Session>(std::move(renderer), area, onScreen);
  }
  return m_session->Capture(area, onScreen, shown);
}

}  // namespace platform::desktop
