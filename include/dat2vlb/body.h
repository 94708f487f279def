// dat2vlb public API: the 26 bodies of a chart.
//
// Notes: the numbers are those by which the ephemeris files and the chart
// library know the bodies; BodyNumber and BodyOfNumber convert.
#pragma once

namespace dat2vlb {

enum class Body : int {
  kSun = 0,
  kMoon = 1,
  kMercury = 2,
  kVenus = 3,
  kMars = 4,
  kJupiter = 5,
  kSaturn = 6,
  kUranus = 7,
  kNeptune = 8,
  kPluto = 9,
  kMeanNode = 10,
  kTrueNode = 11,
  kChiron = 12,
  kMeanApogee = 13,
  kCeres = 14,
  kPallas = 15,
  kJuno = 16,
  kVesta = 17,
  // The eight transneptunian points.
  kCupido = 18,
  kHades = 19,
  kZeus = 20,
  kKronos = 21,
  kApollon = 22,
  kAdmetos = 23,
  kVulkanus = 24,
  kPoseidon = 25,
};

inline constexpr int kBodyCount = 26;

constexpr int BodyNumber(Body body) { return static_cast<int>(body); }
// Any number, also one that names no body (the computation refuses it).
constexpr Body BodyOfNumber(int number) { return static_cast<Body>(number); }

}  // namespace dat2vlb
