/*
 * Reads input reports from matching HID devices on a background thread and passes them to a
 * callback on the main thread. Start subscribes to udev, adds the devices already present and then
 * launches the thread, which polls a stop event, the udev socket and the devices. ReadReport
 * decodes a report and posts it; ReadNews adds devices plugged in later. The posted work holds the
 * callback weakly, so it does nothing once the Monitor is gone.
 */
#include "platform/hid/include/Monitor.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <map>
#include <thread>
#include <tuple>

#include "platform/base/include/ThreadName.h"
#include "platform/hid/linux/Reports.h"
#include "platform/hid/linux/Udev.h"
#include "platform/main-queue/include/MainQueue.h"

namespace platform::hid {

/// One thread that sleeps on all the devices and on the news of further ones.
class Monitor::Reader {
 public:
  Reader(std::vector<Product> products, std::weak_ptr<const Callback> onInput)
      : m_products(std::move(products)), m_onInput(std::move(onInput)) {}

  // Writing to the event wakes the poll, which otherwise waits without a time limit. Joining comes
  // before the members go, because the thread uses them. If Start never launched it, there is
  // nothing to stop.
  ~Reader() {
    if (!m_thread.joinable()) return;
    eventfd_write(m_stop.Get(), 1);
    m_thread.join();
  }

  std::error_code Start() {
    if (!m_stop) return std::make_error_code(std::errc::too_many_files_open);

    // Subscribing comes before listing, so that no device falls between the two.
    m_news.reset(udev_monitor_new_from_netlink(m_context.get(), "udev"));
    if (m_news) {
      // Set before receiving is enabled, so that no event of another subsystem gets into the
      // queue.
      udev_monitor_filter_add_match_subsystem_devtype(m_news.get(), kRawSubsystem, nullptr);
      udev_monitor_enable_receiving(m_news.get());
    }
    std::error_code failure;
    for (Device& device : Device::List(m_products)) {
      // Goes on after an error. If several devices fail, the last error is the one returned.
      if (const std::error_code error = Add(std::move(device))) failure = error;
    }
    // Launched last, since the sources have no lock: this function fills them first, and from here
    // on only the thread touches them.
    m_thread = std::thread([this] { Run(); });
    return failure;
  }

 private:
  struct Source {
    Device device;
    InputDecoder decoder;
  };

  std::error_code Add(Device device) {
    if (const std::error_code error = device.Open()) return error;
    // Copied before the device is moved into the map, as the key is still needed then.
    const std::string node = device.m_node;
    InputDecoder decoder(ParseDescriptor(device.m_descriptor));
    // A device plugged in between subscribing and listing turns up twice. The later entry replaces
    // the earlier one and starts with a new decoder.
    m_sources.insert_or_assign(node, Source{std::move(device), std::move(decoder)});
    return {};
  }

  void Run() {
    SetThreadName("hid-monitor");
    while (true) {
      // poll ignores a negative descriptor, so without udev news the known devices are still
      // heard.
      const int news = m_news ? udev_monitor_get_fd(m_news.get()) : -1;
      // Built anew each round, because devices come and go. The first two places are fixed, and
      // the devices follow in map order.
      std::vector<pollfd> inputs{{m_stop.Get(), POLLIN}, {news, POLLIN}};
      for (const auto& [node, source] : m_sources) inputs.push_back({source.device.m_fd.Get(), POLLIN});
      // After an interrupting signal all `revents` are still 0, so the round does nothing and poll
      // is called again.
      if (poll(inputs.data(), inputs.size(), -1) < 0 && errno != EINTR) return;
      if (inputs[0].revents != 0) return;

      auto input = inputs.begin() + 2;
      // Walks the map and the poll results side by side. `input` moves on even when a source is
      // erased, which keeps the two in step.
      for (auto source = m_sources.begin(); source != m_sources.end(); ++input) {
        const bool isGone = input->revents != 0 && !ReadReport(source->second);
        source = isGone ? m_sources.erase(source) : std::next(source);
      }
      // Has to follow the loop: a device added earlier would shift the map against `inputs`.
      if (inputs[1].revents != 0) ReadNews();
    }
  }

  /// False when the device has been unplugged.
  bool ReadReport(Source& source) {
    const ssize_t size = read(source.device.m_fd.Get(), m_buffer.data(), m_buffer.size());
    // Having nothing to read right now or being interrupted keeps the device. End of file or
    // another error means that it is gone.
    if (size <= 0) return size < 0 && (errno == EAGAIN || errno == EINTR);

    Input input{.serialNumber = source.device.SerialNumber(),
                .report = {m_buffer.begin(), m_buffer.begin() + size}};
    // The decoder belongs to this one device, since changes are told against its own earlier
    // reports.
    input.changes = source.decoder.Decode(input.report);
    // Captures the weak pointer and the input rather than `this`, since the task may run after the
    // Reader is destroyed.
    main_queue::Post([onInput = m_onInput, input = std::move(input)] {
      if (const auto callback = onInput.lock()) (*callback)(input);
    });
    return true;
  }

  void ReadNews() {
    const UdevDevice node(udev_monitor_receive_device(m_news.get()));
    const char* action = node ? udev_device_get_action(node.get()) : nullptr;
    // Removal needs no handling here, because a failing read already drops the device.
    if (!action || std::string_view(action) != "add") return;
    // One that cannot be opened stays unheard; nobody waits to be told.
    if (auto device = DeviceBehind(node.get(), m_products)) std::ignore = Add(std::move(*device));
  }

  const std::vector<Product> m_products;
  const std::weak_ptr<const Callback> m_onInput;
  const UniqueFd m_stop{eventfd(0, EFD_CLOEXEC)};

  // These belong to the thread once it runs.
  Udev m_context{udev_new()};
  Owned<udev_monitor, &udev_monitor_unref> m_news;
  std::map<std::string, Source> m_sources;  ///< By device node.
  std::vector<uint8_t> m_buffer = std::vector<uint8_t>(1 + kMaxReportBytes);

  std::thread m_thread;
};

// The Reader receives `m_onInput`, which must therefore be declared, and so initialised, before
// `m_reader`.
Monitor::Monitor(std::vector<Product> products, Callback onInput)
    : m_onInput(std::make_shared<Callback>(std::move(onInput))),
      m_reader(std::make_unique<Reader>(std::move(products), m_onInput)) {}

// Members go in reverse order, so the thread is joined before the callback is released.
Monitor::~Monitor() = default;

std::error_code Monitor::Open() { return m_reader->Start(); }

}  // namespace platform::hid
