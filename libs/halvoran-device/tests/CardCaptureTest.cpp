#include <array>
#include <memory>
#include <optional>

#include "libs/halvoran-device/tests/DeviceTest.h"
#include "tests/support/hardware/EmulatedCard.h"
#include "tests/support/sound/RecordedSound.h"

namespace HALVORAN_DEVICE {
namespace {

using support::EmulatedCard;
using support::RecordedSound;

class CardCaptureTest : public DeviceTest {
 protected:
  void PlugCamera(const std::string& serial, int grey) {
    m_cameras.Plug({.id = "port" + std::to_string(grey),
                    .sizes = "320x240 640x480 1280x720",
                    .usb = "2935000c",
                    .serial = serial,
                    .grey = grey});
  }

  /// The card's sound input, with a tone on it.
  void PlugSound(const std::string& serial, double hertz) {
    m_sound.AddSpeaker("source" + serial);
    m_sound.AddMicrophone("usb-Magewell_" + serial + "-02", "source" + serial);
    m_sound.PlayTone("source" + serial, hertz);
  }

  static CardAudioCallback Into(RecordedSound& sound, unsigned sampleRate, unsigned channels) {
    return [&sound, expected = std::tuple(sampleRate, 16U, channels)](const void* data, unsigned rate,
                                                                      unsigned bits, unsigned count) {
      ASSERT_EQ(std::tuple(rate, bits, count), expected);
      sound.Add(data, rate / 100);
    };
  }

  static std::string WaitForCards(const Consumer& consumer) {
    std::vector<DeviceInfo> cards;
    EXPECT_TRUE(
        support::WaitFor([&] { return consumer.device.getCaptureCardDevices(cards) && !cards.empty(); }));
    return Ids(cards);
  }
};

TEST_F(CardCaptureTest, CardsAndTheirSignalsReachEveryObjectThatIsLeft) {
  EmulatedCard first(m_testbed, {.serial = "A"});
  auto leaving = std::make_unique<Consumer>(m_logs);
  Consumer staying(m_logs);
  leaving->Init();
  staying.Init();
  ASSERT_EQ(WaitForCards(staying), "[2935000c#@#A]");

  first.SetInput(EmulatedCard::kSignal);
  const Lines signalAdded{"signal added [2935000c#@#A]: [] -> [2935000c#@#A]"};
  EXPECT_EQ(leaving->changes.Take(1), signalAdded);
  EXPECT_EQ(staying.changes.Take(1), signalAdded);
  std::vector<DeviceInfo> live;
  ASSERT_TRUE(staying.device.getCaptureCardSignalDevices(live));
  EXPECT_EQ(live, (std::vector<DeviceInfo>{{first.Name(), first.Id()}}));
  leaving.reset();

  first.SetInput(EmulatedCard::kNoSignal);
  EXPECT_EQ(staying.changes.Take(1), Lines{"signal removed [2935000c#@#A]: [2935000c#@#A] -> []"});
  std::optional<EmulatedCard> second(std::in_place, m_testbed, EmulatedCard::Options{.serial = "B"});
  const Lines added = staying.changes.Take(1);
  const std::string both = WaitForCards(staying);
  EXPECT_EQ(added, Lines{"card added [2935000c#@#B]: [2935000c#@#A] -> " + both});
  second.reset();
  EXPECT_EQ(staying.changes.Take(1), Lines{"card removed [2935000c#@#B]: " + both + " -> [2935000c#@#A]"});
}

TEST_F(CardCaptureTest, TheChosenOfTwoLikeCardsDeliversItsPictureAndSound) {
  const EmulatedCard card(m_testbed, {.serial = "B2", .input = EmulatedCard::kSignal});
  PlugCamera("A1", 60);
  PlugCamera("B2", 180);
  PlugSound("A1", 440);
  PlugSound("B2", 1000);
  RecordedSound sound(1, 44100);
  Consumer consumer(m_logs);
  consumer.Init();
  ASSERT_EQ(WaitForCards(consumer), '[' + card.Id() + ']');

  ASSERT_TRUE(consumer.device.setCaptureVideoProfile(1000, 1000, 30));
  ASSERT_TRUE(consumer.device.setCaptureAudioProfile(44100, 16, 1));
  ASSERT_TRUE(consumer.device.startCardCapture(card.Id(), consumer.OnPicture(), Into(sound, 44100, 1)));
  consumer.device.setCaptureAudioProfile(8000, 16, 2);  // For the next start.
  const std::vector<Picture> pictures = consumer.pictures.Take(2);
  ASSERT_GE(pictures.size(), 2);
  EXPECT_EQ(std::tuple(pictures[0].planes.empty(), pictures[0].width, pictures[0].height),
            std::tuple(true, 640, 480));
  EXPECT_EQ(std::tuple(pictures[1].width, pictures[1].height), std::tuple(640, 480));
  EXPECT_TRUE(pictures[1].Shows(180));
  EXPECT_TRUE(sound.WaitForTone(1000));
  EXPECT_EQ(consumer.device.getRecordingDevice(), "microphone");

  consumer.device.stopCardCapture();
  consumer.pictures.Take();
  sound.Take();
  ASSERT_TRUE(consumer.device.startCardCapture("2935000c#@#A1", consumer.OnPicture(), {}));
  EXPECT_TRUE(consumer.pictures.Take(5).at(4).Shows(60));
  EXPECT_EQ(sound.Blocks(), 0);
}

TEST_F(CardCaptureTest, AMissingPictureFailsTheStartAndAMissingSoundDoesNot) {
  const std::string id = "2935000c#@#A1";
  PlugSound("A1", 440);
  RecordedSound sound;
  Consumer consumer(m_logs);
  consumer.Init();
  const auto start = [&](const std::string& card) {
    return consumer.device.startCardCapture(card, consumer.OnPicture(), Into(sound, 48000, 2));
  };
  EXPECT_FALSE(start(id));

  // Without a serial number the card has no sound input, and the user's microphone is not taken for it.
  PlugCamera("", 90);
  consumer.pictures.Take();
  ASSERT_TRUE(start("2935000c#@#"));
  EXPECT_TRUE(consumer.pictures.Take(5).at(4).Shows(90));
  EXPECT_EQ(sound.Blocks(), 0);

  consumer.device.stopCardCapture();
  ASSERT_TRUE(start(id));
  EXPECT_TRUE(sound.WaitForTone(440)) << "in the default format, since no profile was set";
}

TEST_F(CardCaptureTest, ACaptureEndsWithItsOwnObjectAndWithNoOther) {
  const std::string id = "2935000c#@#A1";
  PlugCamera("A1", 90);
  PlugSound("A1", 440);
  RecordedSound sound;
  std::array<std::unique_ptr<Consumer>, 4> consumers;
  for (auto& consumer : consumers) (consumer = std::make_unique<Consumer>(m_logs))->Init();
  auto& [earlier, sharing, next, later] = consumers;

  ASSERT_TRUE(sharing->device.startCardCapture(id, sharing->OnPicture(), Into(sound, 48000, 2)));
  earlier.reset();
  later.reset();
  sharing->pictures.Take();
  sound.Take();
  EXPECT_GE(sharing->pictures.Take(2).size(), 2);
  EXPECT_TRUE(sound.WaitForTone(440));

  sharing.reset();
  sound.Take();
  ASSERT_TRUE(next->device.startCardCapture(id, next->OnPicture(), {}));
  EXPECT_TRUE(next->pictures.Take(5).at(4).Shows(90));
  EXPECT_EQ(sound.Blocks(), 0);
}

}  // namespace
}  // namespace HALVORAN_DEVICE
