// What the main character asks of its skin loader until the skins are built:
// the loader component implements ISkinLoader. Without a loader the character
// wears the model it was built with.
#pragma once

namespace bistro {

class ISkin;

class ISkinLoader {
 public:
  virtual ~ISkinLoader() = default;
  virtual void LoadSkin(int skinIndex) = 0;  // swaps the worn model in place
  virtual ISkin* GetSkin() const = 0;        // its `skin`: the worn one
};

}  // namespace bistro
