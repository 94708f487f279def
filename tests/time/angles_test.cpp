/*
 * Checks degree and radian inverse trigonometry, angle reduction and unit conversion against exact
 * values, tables and the standard library. EXPECT_EQ marks results that must hold exactly, while
 * EXPECT_NEAR allows for rounding and for kDegree not being quite pi/180. The reducers are tested
 * for half-open ranges: a result may reach zero but not the period itself. Non-finite input has to
 * come out as NaN, not as a plausible angle. The tests share only constants and case structs, so
 * they can run in any order.
 */
#include "time/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dat2vlb::detail {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ArcSinDegTest, ExactEndsAndSmallArgumentRule) {
  EXPECT_EQ(ArcSinDeg(1.0), 90.0);
  EXPECT_EQ(ArcSinDeg(-1.0), -90.0);
  EXPECT_EQ(ArcCosDeg(1.0), 0.0);
  EXPECT_EQ(ArcCosDeg(-1.0), 180.0);
  EXPECT_EQ(ArcCosDeg(0.0), 90.0);
  // At and below 1e-7 the value is x/k itself.
  EXPECT_EQ(ArcSinDeg(5e-8), 5e-8 / kDegree);
  // The quotient written out as a number, so that a wrong kDegree cannot cancel itself: 5e-8 times
  // about 57.29578 is 2.8647889e-6.
  EXPECT_NEAR(ArcSinDeg(5e-8), 2.8647889e-6, 1e-13);
  EXPECT_EQ(ArcSinDeg(-1e-7), -1e-7 / kDegree);
  EXPECT_EQ(ArcCosDeg(5e-8), 90.0 - 5e-8 / kDegree);
}

TEST(ArcSinDegTest, AgreesWithTheLibraryArcsine) {
  // -1.1e-7 and 2e-7 lie just outside the small-argument limit of 1e-7, so a jump where the two
  // rules meet would show here.
  for (double x : {-0.999999, -0.7, -0.5, -1.1e-7, 2e-7, 0.25, 0.5, 0.866, 0.9999999}) {
    EXPECT_NEAR(ArcSinDeg(x), std::asin(x) * 180.0 / kPi, 1e-10) << x;
    EXPECT_NEAR(ArcCosDeg(x), std::acos(x) * 180.0 / kPi, 1e-10) << x;
    EXPECT_NEAR(ArcSinRad(x), std::asin(x), 1e-12) << x;
  }
  EXPECT_EQ(ArcSinRad(1.0), kPi / 2.0);
  EXPECT_EQ(ArcSinRad(-1.0), -kPi / 2.0);
  // In radians the small-argument value is x itself, with no division by kDegree.
  EXPECT_EQ(ArcSinRad(1e-7), 1e-7);
}

TEST(ArcSinDegTest, RoundingBeyondOneCountsAsOneFurtherOutIsNaN) {
  EXPECT_EQ(ArcSinDeg(1.0 + 1e-13), 90.0);
  EXPECT_EQ(ArcCosDeg(-1.0 - 1e-13), 180.0);
  // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(ArcSinDeg(1.001)));
  EXPECT_TRUE(std::isnan(ArcCosDeg(-2.0)));
  EXPECT_TRUE(std::isnan(ArcSinDeg(kNaN)));
}

struct Atan2Case {
  double y;
  double x;
  double degrees;
};

TEST(ArcTan2DegTest, QuadrantsAndOrigin) {
  const Atan2Case cases[] = {
      {0, 0, 0},          {0, -1, 180}, {-1, 0, -90}, {1, 1, 45},   {-1, -1, -135},
      {1, 0, 90},         {0, 1, 0},    {1, -1, 135}, {-1, 1, -45}, {0.5, std::sqrt(0.75), 30},
      {-2, -1e-300, -90},
  };
  for (const Atan2Case& c : cases) {
    // k differs from pi/180 by 1.4e-13 of itself: up to 2.6e-11 degree at 180.
    EXPECT_NEAR(ArcTan2Deg(c.y, c.x), c.degrees, 3e-11) << c.y << " " << c.x;
    EXPECT_NEAR(ArcTan2Rad(c.y, c.x), c.degrees * kPi / 180.0, 1e-14) << c.y << " " << c.x;
  }
  EXPECT_EQ(ArcTan2Deg(0, 0), 0.0);
  EXPECT_EQ(ArcTan2Deg(0, -1), 180.0);
  EXPECT_EQ(ArcTan2Rad(0, -2), kPi);
  EXPECT_EQ(ArcTan2Rad(0, 0), 0.0);
}

TEST(ArcTan2DegTest, AgreesWithTheLibraryOverTheCircle) {
  // The angles run from -179.75 to 179.75 in half degrees, so none falls on an axis, and the
  // radius grows from 0.3 to 7.49 to show that only the ratio and the signs matter.
  for (int i = 0; i < 720; ++i) {
    const double a = -179.75 + 0.5 * i;
    const double r = 0.3 + 0.01 * i;
    const double y = r * std::sin(a * kPi / 180.0);
    const double x = r * std::cos(a * kPi / 180.0);
    EXPECT_NEAR(ArcTan2Deg(y, x), std::atan2(y, x) * 180.0 / kPi, 1e-10) << a;
  }
}

// Shared by the tables for the 360 and the 24 periods.
struct ReduceCase {
  double x;
  double reduced;
};

TEST(Norm360Test, Table) {
  // For -1e6 the remainder is -280, and one turn more gives 80. For -1e-17 adding a turn would
  // round to 360 itself, which is outside the range, so 0 is expected.
  const ReduceCase cases[] = {
      {720.5, 0.5},   {-0.5, 359.5},        {360, 0},   {-1080, 0},  {0, 0},
      {359.5, 359.5}, {1e6 + 0.25, 280.25}, {-1e6, 80}, {-1e-17, 0}, {1e17, std::fmod(1e17, 360.0)},
  };
  for (const ReduceCase& c : cases) {
    const double r = Norm360(c.x);
    EXPECT_EQ(r, c.reduced) << c.x;
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check; a plain fmod of
    // -1080 would leave -0.0.
    EXPECT_FALSE(std::signbit(r)) << c.x;
  }
}

TEST(Norm360Test, HugeArgumentsAreReducedAndNonFiniteGiveNaN) {
  for (double x : {1e300, -1e300, 3.6e299, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                   -std::numeric_limits<double>::denorm_min()}) {
    const double r = Norm360(x);
    EXPECT_GE(r, 0.0) << x;
    EXPECT_LT(r, 360.0) << x;
  }
  EXPECT_TRUE(std::isnan(Norm360(kInf)));
  EXPECT_TRUE(std::isnan(Norm360(-kInf)));
  EXPECT_TRUE(std::isnan(Norm360(kNaN)));
}

TEST(ReduceToPeriodTest, Table) {
  const ReduceCase cases[] = {
      {-25, 23}, {48, 24 * 0.0}, {23.5, 23.5}, {-24, 0}, {24, 0}, {-1e-17, 0}, {1e9 + 1, 17}, {-1e9, 8},
  };
  for (const ReduceCase& c : cases) {
    double x = c.x;
    ReduceToPeriod(x, 24.0);
    EXPECT_EQ(x, c.reduced) << c.x;
    EXPECT_FALSE(std::signbit(x)) << c.x;
  }
}

TEST(ReduceToPeriodTest, HugeAndNonFiniteArgumentsReturn) {
  // With the period 1e-300 the quotient of 1e300 overflows to infinity, so a reduction that goes
  // through the quotient would fail here.
  for (double p : {24.0, 360.0, 2.0 * kPi, 1e-300}) {
    for (double x : {1e300, -1e300, std::numeric_limits<double>::max(), -5e-324}) {
      double r = x;
      ReduceToPeriod(r, p);
      EXPECT_GE(r, 0.0) << x << " " << p;
      EXPECT_LT(r, p) << x << " " << p;
    }
  }
  for (double x : {kInf, -kInf, kNaN}) {
    double r = x;
    ReduceToPeriod(r, 24.0);
    EXPECT_TRUE(std::isnan(r)) << x;
  }
  double r = 5.0;
  ReduceToPeriod(r, 0.0);
  EXPECT_TRUE(std::isnan(r));
}

TEST(DegreeTrigonometryTest, ValuesAndConversions) {
  EXPECT_NEAR(SinDeg(30), 0.5, 1e-12);
  EXPECT_NEAR(CosDeg(60), 0.5, 1e-12);
  EXPECT_NEAR(TanDeg(45), 1.0, 1e-12);
  EXPECT_NEAR(TanDeg(-135), 1.0, 1e-12);
  EXPECT_NEAR(ArcTanDeg(1.0), 45.0, 1e-11);
  EXPECT_NEAR(ArcTanDeg(-kInf), -90.0, 2e-11);
  EXPECT_NEAR(Power(2.0, 10.0), 1024.0, 1e-10);
  EXPECT_NEAR(Power(10.0, -2.5), std::pow(10.0, -2.5), 1e-17);
  EXPECT_EQ(DegToHours(-105), -7.0);
  // Exact equality holds only if the conversion uses pi itself: 180 times kDegree would be off by
  // about 4e-13.
  EXPECT_EQ(DegToRad(180.0), kPi);
  EXPECT_EQ(RadToDeg(kPi), 180.0);
  // k is the 6-byte real nearest to pi/180, not pi/180 itself.
  EXPECT_NEAR(kDegree / (kPi / 180.0) - 1.0, 1.4144e-13, 1e-15);
}

TEST(AngleReducersTest, EachKeepsWhatItSays) {
  struct Case {
    double a, b, distance, difference;
  };
  for (const Case& c : {Case{10, 350, 20, 20}, Case{350, 10, 20, -20}, Case{0, 180, 180, -180}, Case{-10, 370, 20, -20},
                        Case{720.5, 0.5, 0, 0}, Case{100, 99, 1, 1}}) {
    EXPECT_NEAR(AngularDistance(c.a, c.b), c.distance, 1e-12) << c.a << " " << c.b;
    // Up to 540 apart, one turn is enough to bring the difference into range, as -380 becomes -20;
    // the row with 720.5 is left out here.
    if (std::fabs(c.a - c.b) <= 540.0) {
      EXPECT_NEAR(AngleDiff180(c.a, c.b), c.difference, 1e-12) << c.a << " " << c.b;
    }
  }
  EXPECT_EQ(Reduce360(370.0), 10.0);
  EXPECT_EQ(Reduce360(-370.0), -10.0);  // toward zero: a negative angle stays negative
  EXPECT_EQ(Norm360(-370.0), 350.0);
  double x = -1.0;
  ReduceToPeriod(x, 24.0);
  EXPECT_EQ(x, 23.0);
}

}  // namespace
}  // namespace dat2vlb::detail
