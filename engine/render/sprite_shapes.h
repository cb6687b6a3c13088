#pragma once

#include <functional>
#include <initializer_list>
#include <glm/vec2.hpp>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::sprites {

// Sprites are drawn at this many pixels square: enough for a picture on a shop card to stay
// sharp on a 21:9 screen.
constexpr int kSize = 128;

// A shape as coverage over the unit square (0,0 top-left): 1 inside, 0 outside.
using Shape = std::function<float(glm::vec2)>;
using NamedShapes = std::vector<std::pair<std::string_view, Shape>>;

// Coverage from a signed distance in unit-square units, with about one pixel of soft edge so
// shapes stay smooth when scaled.
float Edge(float signedDistance);
float Circle(glm::vec2 p, float radius, glm::vec2 centre = glm::vec2(0.5f));
float RoundedBox(glm::vec2 p, glm::vec2 half, float radius, glm::vec2 centre = glm::vec2(0.5f));
// Inside a convex polygon, its corners in either turning direction. The corners are a list
// rather than a vector, so the thousands of calls a sprite takes allocate nothing.
float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> corners);
// A stroke from a to b with round ends.
float Stroke(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
// Coverage of a ring between two radii about the centre.
float Ring(glm::vec2 p, float outer, float inner, glm::vec2 centre = glm::vec2(0.5f));

// The plain shapes panels and badges are made of: white, circle, ring, rounded, star, arrow,
// lock, coin, pin.
const NamedShapes& BasicShapes();
// The pictograms of the buttons: arrows left and right, pause, camera, headlight, sound on and
// off, steering wheel, speaker, pine, mountain, throttle and brake pedals, clock, fuel pump,
// police light, car, auto-rickshaw, bus, blast, crate, finish flag, fan, arrow down, coin
// pile. New icons go into this list.
const NamedShapes& IconShapes();

}  // namespace engine::sprites
