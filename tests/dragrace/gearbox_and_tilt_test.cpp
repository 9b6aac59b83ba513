/*
 * Tests the gearbox and the body tilt of the drag car on bare objects, without a controller. Gear
 * changes take effect within the call, so those tests read gear, top speed and label straight
 * away. Tilt works in two stages: a request sets the target rotation, and the frames that follow
 * turn the body towards it.
 */
#include <gtest/gtest.h>

#include "dragrace/car_physics.h"
#include "dragrace/gearbox.h"
#include "host/ui.h"
#include "host_fixture.h"

namespace {

using test::HostTest;

class GearboxTest : public HostTest {
 protected:
  void SetUp() override {
    label = &Object("GearText").Add<host::Text>();
    // A text the gearbox never writes, so a test can tell that starting up left the label alone.
    label->text = "scene text";
    gearbox = &Object("Car").Add<Gearbox>();
    gearbox->transferText = *label;
    Frames(1);
  }
  host::Text* label = nullptr;
  Gearbox* gearbox = nullptr;
};

TEST_F(GearboxTest, StartsInFirstWithoutWritingTheLabel) {
  EXPECT_EQ(gearbox->currentTransfer, 1);
  EXPECT_EQ(gearbox->maxTransferSpeed, 30);
  EXPECT_EQ(label->text, "scene text");
}

TEST_F(GearboxTest, GearTableAndLimits) {
  const float top[] = {30, 60, 90, 120, 160, 200};
  for (int g = 2; g <= 6; ++g) {
    gearbox->NextTransfer();
    EXPECT_EQ(gearbox->currentTransfer, g);
    EXPECT_EQ(gearbox->maxTransferSpeed, top[g - 1]);
    EXPECT_EQ(label->text, std::to_string(g));
  }
  label->text.clear();
  gearbox->NextTransfer();
  EXPECT_EQ(gearbox->currentTransfer, Gearbox::MAX_TRANSFER);
  EXPECT_EQ(label->text, "6");  // rewritten even without a change
  for (int g = 5; g >= 1; --g) {
    gearbox->PreviousTransfer();
    EXPECT_EQ(gearbox->maxTransferSpeed, top[g - 1]);
  }
  gearbox->PreviousTransfer();
  EXPECT_EQ(gearbox->currentTransfer, 1);
  EXPECT_EQ(label->text, "1");
}

TEST_F(GearboxTest, AGearOutsideTheTableKeepsTheTopSpeed) {
  // Written straight into the field, since the shift methods stop at the limits. The 30 that
  // remains is first gear's top speed from the start.
  gearbox->currentTransfer = 7;
  gearbox->CalculateTransferValues();
  EXPECT_EQ(gearbox->maxTransferSpeed, 30);
}

TEST_F(HostTest, GearboxWorksWithoutALabel) {
  auto& gearbox = Object("Car").Add<Gearbox>();
  Frames(1);
  gearbox.NextTransfer();
  EXPECT_EQ(gearbox.currentTransfer, 2);
  EXPECT_TRUE(Errors().empty());
}

class TiltTest : public HostTest {
 protected:
  // Runs no frame, so each test can pose the body before the first update.
  void SetUp() override {
    body = &Object("Body");
    physics = &Object("Car").Add<CarPhysics>();
    physics->RotatingPart = *body;
    physics->DrivingRotation = 10;
    physics->NitroRotation = 20;
    physics->BrakingRotation = -5;
    physics->Damping = 2;
  }
  float TiltZ() const {
    float z = body->eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  host::SceneObject* body = nullptr;
  CarPhysics* physics = nullptr;
};

TEST_F(TiltTest, NothingIsBlendedBeforeTheFirstRequest) {
  body->SetEulerAngles({0, 0, 7});
  Frames(10);
  EXPECT_NEAR(TiltZ(), 7, 1e-3f);
}

TEST_F(TiltTest, EasesInAndReachesTheTargetAfterOneOverDamping) {
  physics->RotateNitro();
  Frames(1, 0.1f);
  float first = TiltZ();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 20);
  Frames(4, 0.1f);  // elapsed reaches 1 / Damping = 0.5 s
  EXPECT_NEAR(TiltZ(), 20, 1e-3f);
  // Further frames after the blend has ended must hold the target and not turn the body past it.
  Frames(3, 0.1f);
  EXPECT_NEAR(TiltZ(), 20, 1e-3f);
}

TEST_F(TiltTest, TheTargetComesFromTheBodysQuaternionComponents) {
  body->SetEulerAngles({0, 90, 0});  // q = (0, 0.707, 0, 0.707)
  physics->Rotate(10);
  host::Quat expected = host::Quat::Euler(0, 0.70710678f, 10);
  EXPECT_NEAR(host::Angle(physics->desiredRotation, expected), 0, 1e-3f);
}

TEST_F(TiltTest, TheBlendRestartsOnlyWhenTheAngleChanges) {
  physics->RotateDriving();
  Frames(2, 0.1f);
  // The field already includes Damping: two frames of 0.1 s times 2 give 0.4. The blend is
  // complete at 1, which is 0.5 s here.
  EXPECT_FLOAT_EQ(physics->elapsed, 0.4f);
  // Repeating the same angle must not restart the blend, or a caller that asks every frame would
  // never see it finish.
  physics->RotateDriving();
  EXPECT_FLOAT_EQ(physics->elapsed, 0.4f);
  physics->RotateBraking();
  EXPECT_EQ(physics->elapsed, 0);
  EXPECT_EQ(physics->currentAngle, -5);
}

TEST_F(TiltTest, ALevelTargetFromALevelBodyIsNotBlended) {
  physics->Rotate(0);
  EXPECT_EQ(physics->desiredRotation.z, 0);
  // A target with no z tilt counts as no request, so a tilt set by hand after it stays where it
  // is.
  body->SetEulerAngles({0, 0, 3});
  Frames(3);
  EXPECT_NEAR(TiltZ(), 3, 1e-3f);
}

}  // namespace
