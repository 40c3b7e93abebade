// The general ways of the number texts, which the fast ways of the public
// functions stand in for wherever those apply. Each gives exactly the result
// of its public function for every input, by the plain long route (wide
// integers, digit strings, the template read afresh); they are kept for the
// inputs the fast ways leave to them, and so that tests can hold the two equal.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "numfmt/decimal_form.h"
#include "numfmt/long_real.h"
#include "numfmt/picture_template.h"
#include "numfmt/real.h"

namespace debtrix {

// As TextToNumber: every text read character by character, every power of
// ten applied in wide integers.
LongReal TextToNumberGeneral(std::string_view text);

// As ToDecimalForm: the scaled value formed in wide integers.
DecimalForm ToDecimalFormGeneral(Real x);
DecimalForm ToDecimalFormGeneral(const LongReal& x);

// As PlainFigureText: the general decimal form, rounded on its digit string.
std::string PlainFigureTextGeneral(Real x);
std::string PlainFigureTextGeneral(int whole);
std::string PlainFigureTextGeneral(const LongReal& x);

// As FormatWithTemplate: the template read afresh for every item, the figures
// through their general decimal forms.
void FormatWithTemplateGeneral(std::string_view text, std::span<const TemplateItem> items,
                               std::string& out);

}  // namespace debtrix
