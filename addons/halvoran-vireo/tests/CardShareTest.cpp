// A capture card shared in the place of a screen: its pictures and sound come on the card's threads, and its
// sound is played here through the device object's sound callbacks.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "addons/halvoran-vireo/src/share/ScreenShare.h"
#include "addons/halvoran-vireo/tests/GlueTest.h"
#include "tests/support/hardware/EmulatedCard.h"

namespace HALVORAN_VIREO {
namespace {

using support::EmulatedCard;

constexpr int kCardTone = 600;

class CardShareTest : public GlueTest {
 protected:
  /// A card with a picture and a tone on its sound input.
  CardShareTest() : GlueTest(/*desktop=*/true) {
    PlugTheCard();
    m_sound.AddSpeaker("sourceA1");
    m_sound.AddMicrophone("usb-Magewell_A1-02", "sourceA1");
    m_sound.PlayTone("sourceA1", kCardTone);
  }

  void PlugTheCard() {
    m_card.emplace(m_testbed, EmulatedCard::Options{.serial = "A1", .input = EmulatedCard::kSignal});
    m_picture = m_cameras.Plug(
        {.id = "port", .sizes = "320x240 640x480", .usb = "2935000c", .serial = "A1", .grey = 180});
  }
  void PullTheCardOut() {
    m_cameras.Unplug(m_picture);
    m_card.reset();
  }

  /// Shares the card, once the device object has found it, and returns once bob sees and hears it.
  void ShareTheCard() {
    ASSERT_TRUE(
        Until([&] { return Mediator().scShareCaptureCard(m_card->Id(), /*enableAudio=*/true) == 0; }));
    ASSERT_TRUE(BobSeesAnnsScreen());
    ASSERT_TRUE(BobHears(kCardTone));
  }

  std::optional<EmulatedCard> m_card;
  std::string m_picture;  ///< The id of the card's camera.
};

TEST_F(CardShareTest, ACardIsSeenAndHeardInTheMeetingAndHereUntilItsShareEnds) {
  Meet();
  ShareTheCard();
  const auto size = m_events.Await("SHARE_CAPTURE_CARD_SIZE");
  ASSERT_TRUE(size);
  EXPECT_EQ(size->Text(), "SHARE_CAPTURE_CARD_SIZE(640, 480)");
  EXPECT_TRUE(m_sound.WaitForTone("speaker", kCardTone)) << "the user hears the card too";

  m_sound.AddSpeaker("headphones");
  m_sound.AddMicrophone("headset");
  m_sound.Remove("headset");
  m_sound.Remove("headphones");
  EXPECT_TRUE(BobHears(kCardTone));
  EXPECT_TRUE(m_sound.WaitForTone("speaker", kCardTone));

  // Another card share takes the place of the first, which lets go of the sound callbacks first.
  ShareTheCard();
  Mediator().scShareStop();
  EXPECT_TRUE(m_bob.Hears("removed ann screen"));
  EXPECT_TRUE(m_sound.WaitForNoTone("speaker", kCardTone));
  EXPECT_TRUE(BobHears(kMicrophoneTone));

  // A share with the computer's sound takes the device object's sound callbacks in its turn, and then the
  // card again.
  constexpr int kComputerTone = 1000;
  m_sound.PlayTone("default", kComputerTone);
  ASSERT_EQ(Mediator().scShareDesktop(ScreenShare::GetDesktopList().at(0).id, /*enableAudio=*/true), 0);
  EXPECT_TRUE(BobHears(kComputerTone));
  EXPECT_TRUE(m_sound.WaitForTone("speaker", kComputerTone));
  Mediator().scShareStop();
  ShareTheCard();
  EXPECT_TRUE(m_sound.WaitForTone("speaker", kCardTone));
}

TEST_F(CardShareTest, DestroyDuringACardShareEndsItAndTheNextEngineSharesTheCardAgain) {
  Meet();
  ShareTheCard();
  Mediator().destroy();
  EXPECT_TRUE(m_sound.WaitForNoTone("speaker", kCardTone));

  Rejoin();
  ShareTheCard();
  EXPECT_TRUE(m_sound.WaitForTone("speaker", kCardTone));
}

TEST_F(CardShareTest, ACardPulledOutDuringItsShareEndsCleanlyAndIsSharedAgainOnceBack) {
  Meet();
  ShareTheCard();
  PullTheCardOut();
  Mediator().scShareStop();
  EXPECT_TRUE(m_bob.Hears("removed ann screen"));
  EXPECT_TRUE(BobHears(kMicrophoneTone));

  PlugTheCard();
  ShareTheCard();
  EXPECT_TRUE(m_sound.WaitForTone("speaker", kCardTone));
}

}  // namespace
}  // namespace HALVORAN_VIREO
