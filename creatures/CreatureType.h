#pragma once

/// Creature kinds; the values are stored in saves.
enum class CreatureType { Unspecified = 0, Parasite = 1, Kangaroo = 2, Giraffe = 3, Zebra = 4, Pig = 5 };
