#pragma once
// The level node that owns a monster: the parts the monster splits into join
// it. The level script provides it, so that the monsters name nothing above
// the entities.
class Monster;

class MonsterOwner {
 public:
  virtual void Insert(Monster* monster) = 0;

 protected:
  ~MonsterOwner() = default;
};
