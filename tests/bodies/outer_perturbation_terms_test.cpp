/*
 * Checks the perturbation tables of Jupiter, Saturn, Uranus and Neptune as data; no series is
 * evaluated. Small builders write expected factors in the notation of the formulas, and a filter
 * pulls one output's terms out of a planet's table in table order. Some tests compare chosen rows
 * coefficient by coefficient. Others walk whole tables to check term counts, numbering and the
 * arguments used, so a dropped, repeated or misplaced row shows even where its values are not
 * spelled out.
 */
#include "bodies/outer_perturbation_terms.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace dat2vlb::detail {
namespace {

using enum OuterArgument;
using enum OuterOutput;

// The neutral factor: a term with a single sine or cosine carries it as its second factor.
constexpr OuterFactor kOne{TrigFunction::kOne, 0, kNone, 0, kNone};
// The cast is needed because brace initialisation rejects narrowing a non-constant int. The second
// angle stays unused, as multiple 0 of kNone.
constexpr OuterFactor Sin(int k, OuterArgument a) {
  return {TrigFunction::kSin, static_cast<std::uint8_t>(k), a, 0, kNone};
}
constexpr OuterFactor Cos(int k, OuterArgument a) {
  return {TrigFunction::kCos, static_cast<std::uint8_t>(k), a, 0, kNone};
}

bool SameFactor(const OuterFactor& x, const OuterFactor& y) {
  return x.function == y.function && x.k == y.k && x.a == y.a && x.m == y.m && x.b == y.b;
}

// Keeps table order, so index i holds the term with seq i + 1 as long as the numbering is
// unbroken.
std::vector<OuterTerm> TermsOf(OuterPlanet planet, OuterOutput output) {
  std::vector<OuterTerm> terms;
  for (const OuterTerm& t : OuterPerturbationTerms(planet)) {
    if (t.output == output) terms.push_back(t);
  }
  return terms;
}

// Compares only the first expected.size() mean longitude terms; later ones are ignored. The seq is
// checked against the position, not against the seq written in the expected row.
void ExpectLeadingTerms(OuterPlanet planet, const std::vector<OuterTerm>& expected) {
  const std::vector<OuterTerm> terms = TermsOf(planet, kMeanLongitude);
  // Stops here on a short list, since the loop would otherwise index past its end.
  ASSERT_GE(terms.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(terms[i].seq, i + 1);
    // Exact equality is right here: both sides are stored constants, not computed results.
    EXPECT_EQ(terms[i].c0, expected[i].c0);
    EXPECT_EQ(terms[i].c1, expected[i].c1);
    EXPECT_EQ(terms[i].c2, expected[i].c2);
    EXPECT_TRUE(SameFactor(terms[i].first, expected[i].first));
    EXPECT_TRUE(SameFactor(terms[i].second, expected[i].second));
  }
}

// (0.331364 - 0.010281 nu - 0.004692 nu^2) sin V + (0.003228 - 0.064436 nu +
// 0.002075 nu^2) cos V - (0.003083 + 0.000275 nu - 0.000489 nu^2) sin 2V +
// 0.002472 sin W + 0.013619 sin zeta + ...
TEST(OuterPerturbationTerms, JupiterMeanLongitudeBeginsWithThePublishedTerms) {
  // A minus before a bracket is multiplied into each coefficient: -(0.003083 + 0.000275 nu -
  // 0.000489 nu^2) becomes -0.003083, -0.000275, +0.000489.
  ExpectLeadingTerms(OuterPlanet::kJupiter, {
                                                {kMeanLongitude, 1, 0.331364, -0.010281, -0.004692, Sin(1, kV), kOne},
                                                {kMeanLongitude, 2, 0.003228, -0.064436, 0.002075, Cos(1, kV), kOne},
                                                {kMeanLongitude, 3, -0.003083, -0.000275, 0.000489, Sin(2, kV), kOne},
                                                {kMeanLongitude, 4, 0.002472, 0, 0, Sin(1, kW), kOne},
                                                {kMeanLongitude, 5, 0.013619, 0, 0, Sin(1, kZeta), kOne},
                                            });
}

// (0.864319 - 0.001583 nu) sin H + (0.082222 - 0.006833 nu) cos H + 0.036017
// sin 2H - 0.003019 cos 2H + 0.008122 sin W + ...
TEST(OuterPerturbationTerms, UranusMeanLongitudeBeginsWithThePublishedTerms) {
  ExpectLeadingTerms(OuterPlanet::kUranus, {
                                               {kMeanLongitude, 1, 0.864319, -0.001583, 0, Sin(1, kH), kOne},
                                               {kMeanLongitude, 2, 0.082222, -0.006833, 0, Cos(1, kH), kOne},
                                               {kMeanLongitude, 3, 0.036017, 0, 0, Sin(2, kH), kOne},
                                               {kMeanLongitude, 4, -0.003019, 0, 0, Cos(2, kH), kOne},
                                               {kMeanLongitude, 5, 0.008122, 0, 0, Sin(1, kW), kOne},
                                           });
}

TEST(OuterPerturbationTerms, EveryPublishedListIsCompleteAndInOrder) {
  const std::map<OuterPlanet, std::map<OuterOutput, int>> expected = {
      {OuterPlanet::kJupiter, {{kMeanLongitude, 23}, {kPerihelion, 18}, {kEccentricity, 29}, {kSemiMajorAxis, 11}}},
      {OuterPlanet::kSaturn,
       {{kMeanLongitude, 24}, {kPerihelion, 17}, {kEccentricity, 49}, {kSemiMajorAxis, 36}, {kLatitude, 6}}},
      {OuterPlanet::kUranus,
       {{kMeanLongitude, 5},
        {kPerihelion, 3},
        {kEccentricity, 3},
        {kSemiMajorAxis, 1},
        {kLatitude, 8},
        {kLongitude, 10},
        {kRadius, 13}}},
      {OuterPlanet::kNeptune,
       {{kMeanLongitude, 3},
        {kPerihelion, 4},
        {kEccentricity, 4},
        {kSemiMajorAxis, 3},
        {kLatitude, 2},
        {kLongitude, 5},
        {kRadius, 5}}},
  };
  for (const auto& [planet, counts] : expected) {
    std::map<OuterOutput, int> found;
    for (const OuterTerm& t : OuterPerturbationTerms(planet)) {
      // Counting before the comparison makes seq start at 1 for each output and rise by one; a
      // gap, a repeat or a swap within an output fails, while outputs may interleave.
      ++found[t.output];
      EXPECT_EQ(t.seq, found[t.output]) << "planet " << static_cast<int>(planet);
    }
    // Map equality also fails on an output that is not listed, such as a latitude term for
    // Jupiter.
    EXPECT_EQ(found, counts) << "planet " << static_cast<int>(planet);
  }
}

// Each planet's series use only the arguments defined for that planet.
TEST(OuterPerturbationTerms, EveryPlanetUsesOnlyItsOwnArguments) {
  // kNone belongs to each set because unused angle slots hold it. The sets forbid foreign
  // arguments but do not require that each listed one occurs.
  const std::map<OuterPlanet, std::set<OuterArgument>> allowed = {
      {OuterPlanet::kJupiter, {kNone, kV, kW, kZeta, kQ}},
      {OuterPlanet::kSaturn, {kNone, kV, kW, kZeta, kQ, kPsi}},
      {OuterPlanet::kUranus, {kNone, kH, kW, kZeta, kEta, kTheta, kS}},
      {OuterPlanet::kNeptune, {kNone, kH, kZeta, kEta, kTheta, kG}},
  };
  for (const auto& [planet, names] : allowed) {
    for (const OuterTerm& t : OuterPerturbationTerms(planet)) {
      for (const OuterFactor& f : {t.first, t.second}) {
        EXPECT_TRUE(names.count(f.a) && names.count(f.b)) << static_cast<int>(planet) << " seq " << int{t.seq};
        // A multiple of zero and the constant function must go together, so no sine or cosine has
        // a zero first multiple.
        EXPECT_EQ(f.function == TrigFunction::kOne, f.k == 0);
        // Likewise a second angle is present exactly when its multiple is nonzero.
        EXPECT_EQ(f.m == 0, f.b == kNone);
      }
    }
  }
}

// The printed +(0.008931 + 0.002728 nu) sin zeta sin Q of Saturn's mean
// longitude is taken with the opposite sign (see tools/outergen/README.md);
// its neighbours are as printed.
TEST(OuterPerturbationTerms, SaturnMeanLongitudeRowTenHasTheCorrectedSign) {
  const std::vector<OuterTerm> terms = TermsOf(OuterPlanet::kSaturn, kMeanLongitude);
  ASSERT_EQ(terms.size(), 24u);
  // Index 9 is row ten, as seq counts from 1. Both coefficients change sign together.
  EXPECT_EQ(terms[9].c0, -0.008931);
  EXPECT_EQ(terms[9].c1, -0.002728);
  EXPECT_TRUE(SameFactor(terms[9].first, Sin(1, kZeta)));
  EXPECT_TRUE(SameFactor(terms[9].second, Sin(1, kQ)));
  // Rows nine and eleven pin the position, so a shifted list cannot pass for a changed sign.
  EXPECT_EQ(terms[8].c0, -0.006244);
  EXPECT_EQ(terms[10].c0, -0.016500);
  EXPECT_EQ(terms[0].c2, 0.016714);
}

}  // namespace
}  // namespace dat2vlb::detail
