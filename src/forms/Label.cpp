/*
 * Keeps the two sizing flags and, when bounds are updated, measures the text before the base class
 * applies the result.
 */
#include "Label.h"

#include <algorithm>

TLabel::TLabel(TForm* Form, TControl* Parent) : TControl(Form, Parent, TControlKind::Label) {}

void TLabel::UpdateBounds() {
  if (autoSize_) {
    // Width 0 is passed when there is no wrapping. With wrapping, a label 100 wide whose text
    // needs 120 becomes 120, but never narrower than 100.
    const TSize extent = Native().TextExtent(wordWrap_ ? Width : 0);
    Width = wordWrap_ ? std::max(Width, extent.Width) : extent.Width;
    Height = extent.Height;
  }
  TControl::UpdateBounds();
}

void TLabel::SetProperty(const std::string& name, const TPropertyValue& value,
                         const TLoadContext& context) {
  if (name == "Caption") Native().SetText(AsString(value, name));
  else if (name == "AutoSize") autoSize_ = AsBool(value, name);
  else if (name == "WordWrap") {
    wordWrap_ = AsBool(value, name);
    Native().SetWordWrap(wordWrap_);
  } else TControl::SetProperty(name, value, context);
}
