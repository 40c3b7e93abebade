// A strict little XML reader for the chart's tests: it refuses what is not
// well-formed (unclosed or crossed elements, unquoted or repeated
// attributes, unknown entities, a bare "&" or "<", text outside the root)
// and hands back the elements with their attributes and unescaped text.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace debtrix::testing {

// One entry of a flat list; the tree survives only through `parent` and `depth`. A parent is
// appended before its children, so `parent` is always less than the element's own index.
struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;  // the character data directly inside it, unescaped
  int depth = 0;     // the root is 0
  int parent = -1;   // index in the list, -1 for the root
  // A missing attribute and one that is present but empty both come back as an empty string; look
  // in `attributes` to tell them apart.
  std::string Attribute(const std::string& key) const {
    const auto found = attributes.find(key);
    return found == attributes.end() ? std::string() : found->second;
  }
  // Reads the leading number only: "12px" gives 12, and a missing or non-numeric value gives 0
  // with no error.
  double Number(const std::string& key) const {
    return std::strtod(Attribute(key).c_str(), nullptr);
  }
};

struct XmlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class XmlReader {
 public:
  // Every element in document order; throws XmlError where it is not
  // well-formed.
  static std::vector<XmlElement> Read(std::string_view xml) {
    // The reader only views `xml`, but names, values and text are copied into strings, so the
    // result may outlive the input.
    XmlReader reader(xml);
    reader.Document();
    return reader.elements_;
  }

 private:
  explicit XmlReader(std::string_view xml) : xml_(xml) {}

  [[noreturn]] void Fail(const std::string& why) const {
    throw XmlError(why + " at byte " + std::to_string(at_));
  }
  // `at_` may equal the size, where `substr` yields an empty view; past it `substr` would throw
  // `std::out_of_range`, so every advance must stay within the input.
  bool Starts(std::string_view s) const { return xml_.substr(at_, s.size()) == s; }
  void Expect(std::string_view s) {
    if (!Starts(s)) Fail("expected '" + std::string(s) + "'");
    at_ += s.size();
  }
  void Blanks() {
    while (at_ < xml_.size() &&
           (xml_[at_] == ' ' || xml_[at_] == '\n' || xml_[at_] == '\t' || xml_[at_] == '\r')) {
      ++at_;
    }
  }
  static bool NameChar(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    return letter || (!first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
  }
  std::string Name() {
    const size_t start = at_;
    while (at_ < xml_.size() && NameChar(xml_[at_], at_ == start)) ++at_;
    if (at_ == start) Fail("expected a name");
    return std::string(xml_.substr(start, at_ - start));
  }
  // Character data up to `stop`, entities resolved.
  std::string CharacterData(char stop) {
    std::string text;
    while (at_ < xml_.size() && xml_[at_] != stop) {
      const char c = xml_[at_];
      // Reached only for attribute values, since element text passes '<' as `stop`.
      if (c == '<') Fail("a bare '<'");
      if (c != '&') {
        text += c;
        ++at_;
        continue;
      }
      // For "&amp;" at byte 0, `end` is 4, the name is the 3 bytes from 1, and reading resumes at
      // 5. Replaced text is not scanned again, so "&amp;lt;" becomes "&lt;". Numeric references
      // are refused as unknown.
      const size_t end = xml_.find(';', at_);
      if (end == std::string_view::npos) Fail("an entity without ';'");
      const std::string_view entity = xml_.substr(at_ + 1, end - at_ - 1);
      static const std::map<std::string_view, char> kNamed{
          {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
      if (const auto named = kNamed.find(entity); named != kNamed.end()) {
        text += named->second;
      } else {
        Fail("an unknown entity '" + std::string(entity) + "'");
      }
      at_ = end + 1;
    }
    return text;
  }
  void Misc() {
    for (;;) {
      Blanks();
      if (Starts("<!--")) {
        const size_t end = xml_.find("-->", at_);
        if (end == std::string_view::npos) Fail("an unclosed comment");
        at_ = end + 3;
      } else {
        return;
      }
    }
  }
  void Document() {
    // Tested before any blanks are skipped, so a declaration is accepted only at the very first
    // byte.
    if (Starts("<?xml")) {
      const size_t end = xml_.find("?>", at_);
      if (end == std::string_view::npos) Fail("an unclosed declaration");
      at_ = end + 2;
    }
    Misc();
    if (!Starts("<")) Fail("no root element");
    Element(0, -1);
    Misc();
    if (at_ != xml_.size()) Fail("something after the root element");
  }
  void Element(int depth, int parent) {
    Expect("<");
    // Kept as an index, not a reference: nested calls append to `elements_` and may reallocate it.
    const int index = static_cast<int>(elements_.size());
    elements_.push_back({Name(), {}, {}, depth, parent});
    for (;;) {
      // Lets `a="1"b="2"` be refused, while "/>" and ">" are tested first and so need no blank
      // before them.
      const size_t before = at_;
      Blanks();
      if (Starts("/>")) {
        at_ += 2;
        return;
      }
      if (Starts(">")) {
        ++at_;
        break;
      }
      if (at_ == before) Fail("no blank before an attribute");
      const std::string key = Name();
      Blanks();
      Expect("=");
      Blanks();
      // The 0 stands for the end of the input and fails the quote test below.
      const char quote = at_ < xml_.size() ? xml_[at_] : 0;
      if (quote != '"' && quote != '\'') Fail("an unquoted attribute");
      ++at_;
      std::string value = CharacterData(quote);
      Expect(std::string_view(&quote, 1));
      // `emplace` leaves an existing key alone and reports false, which exposes the repeat.
      if (!elements_[index].attributes.emplace(key, std::move(value)).second) {
        Fail("attribute '" + key + "' twice");
      }
    }
    for (;;) {
      std::string text = CharacterData('<');
      // Appended piece by piece around children: `<a>x<b>y</b>z</a>` gives "xz" for a and "y" for
      // b.
      elements_[index].text += text;
      if (at_ >= xml_.size()) Fail("<" + elements_[index].name + "> never closed");
      // The closing tag and the comment must be ruled out before recursing, because `Element`
      // would fail on '/' or '!' where it wants a name.
      if (Starts("</")) {
        at_ += 2;
        if (Name() != elements_[index].name) Fail("crossed elements");
        Blanks();
        Expect(">");
        return;
      }
      if (Starts("<!--")) {
        Misc();
        continue;
      }
      Element(depth + 1, index);
    }
  }

  std::string_view xml_;
  size_t at_ = 0;
  std::vector<XmlElement> elements_;
};

}  // namespace debtrix::testing
