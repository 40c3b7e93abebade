/*
 * Feeds a KeyDecoder the bytes a terminal sends and checks the keys, clicks and refusals that come
 * out. Bytes go in through Feed, results are drawn with Next until it has none, and Flush stands
 * for the Esc delay running out, which settles input that could still have grown into something
 * longer. The table tests run each row through a new decoder by way of ExpectCases; tests about
 * timing, settings or split input drive one decoder by hand, where the order of Feed, Flush and
 * Next is the point.
 */
#include "ui/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace debtrix {
namespace {

// An expected character key. The code is a code page 437 number, so é is 130 here and not its
// Unicode 0xE9.
DecodedKey Ch(uint8_t code) {
  return DecodedKey{Key::Char(code)};
}
// An expected extended key, by its PC scan code: 72 is the Up arrow.
DecodedKey Ext(uint8_t scan_code) {
  return DecodedKey{Key::Extended(scan_code)};
}
// The key in a refusal is only a default value; the flag is what counts, so Describe looks at it
// first.
const DecodedKey kRefused{Key{}, true};
// Takes the row first, while a mouse report gives the column first: "\033[<0;12;7M" is Click(7,
// 12).
DecodedKey Click(int row, int column) {
  return DecodedKey::Clicked({row, column});
}

// Everything the bytes give, with the Esc delay running out at the end.
std::vector<DecodedKey> DecodeAll(KeyDecoder& decoder, std::string_view bytes) {
  decoder.Feed(bytes);
  std::vector<DecodedKey> keys;
  while (auto key = decoder.Next()) keys.push_back(*key);
  // A lone Esc or a character cut short is held back until now, so Next has to be drained a second
  // time.
  decoder.Flush();
  while (auto key = decoder.Next()) keys.push_back(*key);
  EXPECT_FALSE(decoder.waiting());
  return keys;
}

// Lists are compared as text so that a failure shows the keys: Ch(97) reads "[97]" and Ext(72)
// "[ext 72]", which keeps a character and a scan code of the same number apart.
std::string Describe(const std::vector<DecodedKey>& keys) {
  std::string text;
  for (const DecodedKey& k : keys) {
    if (k.refused) {
      text += "[refused]";
      continue;
    }
    if (k.click) {
      text +=
          "[click " + std::to_string(k.click->row) + "," + std::to_string(k.click->column) + "]";
      continue;
    }
    text += k.key.extended() ? "[ext " : "[";
    text += std::to_string(k.key.extended() ? k.key.scan : k.key.code);
    text += ']';
  }
  return text;
}

struct Case {
  const char* name;
  // A std::string rather than a C string, because the Ctrl+@ row holds a zero byte.
  std::string bytes;
  std::vector<DecodedKey> keys;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // New for each row, so that no unfinished sequence carries over into the next.
    KeyDecoder decoder;
    const auto keys = DecodeAll(decoder, c.bytes);
    EXPECT_EQ(Describe(keys), Describe(c.keys)) << c.name;
  }
}

TEST(KeyDecoder, SingleBytes) {
  ExpectCases({
      {"letter", "a", {Ch('a')}},
      {"digit and blank", "7 ", {Ch('7'), Ch(' ')}},
      {"Enter is CR", "\r", {Ch(13)}},
      {"line feed stays itself", "\n", {Ch(10)}},
      {"erase key DEL is Backspace", "\x7f", {Ch(8)}},
      {"erase key ^H is Backspace", "\b", {Ch(8)}},
      {"Tab", "\t", {Ch(9)}},
      {"Ctrl+C is a key", "\x03", {Ch(3)}},
      {"Ctrl+Z and Ctrl+S are keys", "\x1a\x13", {Ch(26), Ch(19)}},
      {"other control codes as themselves",
       "\x02\x05\x0e\x12\x1c\x1f",
       {Ch(2), Ch(5), Ch(14), Ch(18), Ch(28), Ch(31)}},
      {"Ctrl+@ is the PC's extended 3", std::string(1, '\0'), {Ext(3)}},
      {"tilde", "~", {Ch('~')}},
  });
}

// One key has several spellings: Home comes in four forms and each must give 71. In the VT form
// the number cannot be turned into a scan code by one fixed offset: F5 is 15 and gives 63, but F6
// is 17 and gives 64.
TEST(KeyDecoder, CursorAndEditingKeysInTheirCommonForms) {
  ExpectCases({
      {"arrows, normal mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"arrows, application mode",
       "\x1bOA\x1bOB\x1bOC\x1bOD",
       {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"Home and End",
       "\x1b[H\x1bOH\x1b[1~\x1b[7~\x1b[F\x1bOF\x1b[4~\x1b[8~",
       {Ext(71), Ext(71), Ext(71), Ext(71), Ext(79), Ext(79), Ext(79), Ext(79)}},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {Ext(73), Ext(81), Ext(82), Ext(83)}},
      {"F1-F4 in SS3 form", "\x1bOP\x1bOQ\x1bOR\x1bOS", {Ext(59), Ext(60), Ext(61), Ext(62)}},
      {"F1-F5 in VT form",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
      {"F6-F10 skip 16",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {Ext(64), Ext(65), Ext(66), Ext(67), Ext(68)}},
      {"F1-F5 of the Linux console", "\x1b[[A\x1b[[E", {Ext(59), Ext(63)}},
      {"keypad 5", "\x1b[G\x1b[E\x1bOE", {Ext(76), Ext(76), Ext(76)}},
      {"keypad Enter", "\x1bOM", {Ch(13)}},
      {"Shift+Tab", "\x1b[Z", {Ext(15)}},
  });
}

// The modifier number is one more than a sum of Shift 1, Alt 2 and Ctrl 4. So 5 is Ctrl alone, 6
// is Ctrl with Shift, and 7 is 1 + 2 + 4, Alt with Ctrl, which gives Ctrl's key.
TEST(KeyDecoder, CtrlSequences) {
  ExpectCases({
      {"xterm Ctrl+Left Right End PgDn Home",
       "\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[6;5~\x1b[1;5H",
       {Ext(115), Ext(116), Ext(117), Ext(118), Ext(119)}},
      {"rxvt Ctrl+Left Right", "\x1bOd\x1bOc", {Ext(115), Ext(116)}},
      {"rxvt Ctrl+End PgDn Home", "\x1b[8^\x1b[6^\x1b[7^", {Ext(117), Ext(118), Ext(119)}},
      {"older modifier form", "\x1b[5D\x1bO5C", {Ext(115), Ext(116)}},
      {"Ctrl with Shift still counts as Ctrl", "\x1b[1;6D", {Ext(115)}},
      // Ctrl wins over Alt too: the PC has no key for both together.
      {"Ctrl+Alt+Up Left F1 are Ctrl's",
       "\x1b[1;7A\x1b[1;7D\x1b[1;7P",
       {Ext(141), Ext(115), Ext(94)}},
      {"Ctrl+Alt+Shift+Down is Ctrl's", "\x1b[1;8B", {Ext(145)}},
      {"Shift+arrow is the arrow", "\x1b[1;2A", {Ext(72)}},
      {"Alt+Left", "\x1b[1;3D", {Ext(155)}},
      {"Shift, Ctrl and Alt with F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {Ext(84), Ext(94), Ext(104)}},
      {"Ctrl+F10", "\x1b[21;5~", {Ext(103)}},
      // The Linux console and rxvt send Shift+F3-F10 as F13-F20, skipping 27 and 30.
      {"F13-F20 are Shift+F3-F10",
       "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
       {Ext(86), Ext(87), Ext(88), Ext(89), Ext(90), Ext(91), Ext(92), Ext(93)}},
      {"rxvt Ctrl+F13 is Ctrl+F3", "\x1b[25^", {Ext(96)}},
      {"rxvt Shift+arrows are the arrows",
       "\x1b[a\x1b[b\x1b[c\x1b[d",
       {Ext(72), Ext(80), Ext(77), Ext(75)}},
  });
}

// A well-formed character without a code page 437 form is refused once, however many bytes it has,
// and so is one cut short. Malformed input is refused byte by byte: the overlong slash gives two
// refusals and the surrogate three. Some literals are split in two because a hex escape would take
// a following "a" or "2" as another of its digits.
TEST(KeyDecoder, Utf8CharactersAndRefusals) {
  ExpectCases({
      {"two-byte e acute", "\xc3\xa9", {Ch(130)}},
      {"three-byte light shade", "\xe2\x96\x91", {Ch(176)}},
      {"a glyph of the control range", "\xe2\x98\xba", {Ch(1)}},
      {"pound sign among ASCII",
       "1\xc2\xa3"
       "2",
       {Ch('1'), Ch(156), Ch('2')}},
      {"euro sign has no form", "\xe2\x82\xac", {kRefused}},
      {"four-byte emoji", "\xf0\x9f\x98\x80", {kRefused}},
      {"C1 control", "\xc2\x85", {kRefused}},
      {"stray continuation byte",
       "\x80"
       "a",
       {kRefused, Ch('a')}},
      {"invalid lead byte", "\xff", {kRefused}},
      {"overlong slash", "\xc0\xaf", {kRefused, kRefused}},
      {"surrogate", "\xed\xa0\x80", {kRefused, kRefused, kRefused}},
      {"cut short by another character",
       "\xc3"
       "a",
       {kRefused, Ch('a')}},
      {"cut short at the end", "\xe2\x96", {kRefused}},
  });
}

// An Esc stays a key of its own when what follows makes neither a sequence nor an Alt key. In Esc
// Esc [ D the first Esc is the key and the second opens the arrow's sequence. An unknown sequence
// must be consumed up to its final byte, or its digits would arrive as typed text.
TEST(KeyDecoder, EscAloneAndEscFollowedByKeys) {
  ExpectCases({
      {"lone Esc after the delay", "\x1b", {Ch(27)}},
      {"Esc then Esc", "\x1b\x1b", {Ch(27), Ch(27)}},
      {"Esc then an arrow", "\x1b\x1b[D", {Ch(27), Ext(75)}},
      {"Esc then a control character", "\x1b\x01", {Ch(27), Ch(1)}},
      {"Esc then a character beyond ASCII", "\x1b\xc3\xa9", {Ch(27), Ch(130)}},
      {"unknown complete sequence is swallowed", "\x1b[200~x\x1b[?1;2c", {Ch('x')}},
      {"keys before and after a sequence", "ab\x1b[Ac", {Ch('a'), Ch('b'), Ext(72), Ch('c')}},
  });
}

// Alt+key arrives as Esc and the key's character together: the PC's
// extended key for Alt with that key, whatever Shift did to the character.
TEST(KeyDecoder, EscWithACharacterIsAltWithItsKey) {
  // Octal escapes end after three digits, so "\0331" is Esc and "1"; a hex escape would read on.
  // Esc [ and Esc O also open longer sequences, so they become Alt keys only once something rules
  // that out: the next Esc in the punctuation row, the Flush at the end for Alt+O.
  ExpectCases({
      {"Alt+N, either case", "\033n\033N", {Ext(49), Ext(49)}},
      {"first letter of each row", "\033q\033a\033z", {Ext(16), Ext(30), Ext(44)}},
      {"last letter of each row", "\033p\033l\033m", {Ext(25), Ext(38), Ext(50)}},
      {"Alt+x, which ends nothing", "\033x", {Ext(45)}},
      {"punctuation",
       "\033[\033]\033;\033'\033`\033\\\033,\033.\033/",
       {Ext(26), Ext(27), Ext(39), Ext(40), Ext(41), Ext(43), Ext(51), Ext(52), Ext(53)}},
      {"digit row",
       "\0331\0339\0330\033-\033=",
       {Ext(120), Ext(128), Ext(129), Ext(130), Ext(131)}},
      {"shifted digit row", "\033!\033)\033+", {Ext(120), Ext(129), Ext(131)}},
      {"Enter, Tab, Backspace", "\033\r\033\t\033\x7f", {Ext(28), Ext(165), Ext(14)}},
      {"Alt+Space is a space", "\033 ", {Ch(' ')}},
      {"Alt+O and Alt+[ once the delay ran out", "\033O", {Ext(24)}},
      {"among other keys", "a\033nb\033[A", {Ch('a'), Ext(49), Ch('b'), Ext(72)}},
  });
}

// A character that comes only after the Esc delay ran out follows a lone Esc.
TEST(KeyDecoder, CharacterAfterTheDelayFollowsALoneEsc) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  // The delay runs out before the "n" is fed, and that order alone separates this half from the
  // next, where the same bytes give one key.
  decoder.Flush();
  decoder.Feed("n");
  EXPECT_EQ(decoder.Next(), Ch(27));
  EXPECT_EQ(decoder.Next(), Ch('n'));

  // Within the delay it is Alt's.
  decoder.Feed("\x1b");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  decoder.Feed("n");
  EXPECT_EQ(decoder.Next(), Ext(49));
  EXPECT_FALSE(decoder.waiting());
}

// Mouse reports, in xterm's SGR form and the older three-byte form: a press
// of the left button is a click; nothing else is a key, nor any text.
TEST(KeyDecoder, MouseReportsAreClicksOrNothing) {
  // In the SGR button number 4 is Shift, 16 Ctrl, 32 motion and 64 the wheel, and a final "m"
  // instead of "M" is a release. The older form sends button, column and row as single bytes, each
  // raised by 32: "," is 44 for column 12 and "'" is 39 for row 7, while "#" is 35, button value
  // 3, a release.
  ExpectCases({
      {"SGR left press", "\033[<0;12;7M", {Click(7, 12)}},
      {"SGR press with Shift or Ctrl", "\033[<4;3;2M\033[<16;80;25M", {Click(2, 3), Click(25, 80)}},
      {"SGR release", "\033[<0;12;7m", {}},
      {"SGR middle and right buttons", "\033[<1;5;5M\033[<2;5;5M", {}},
      {"SGR wheel", "\033[<64;5;5M\033[<65;5;5M", {}},
      {"SGR motion with the button down", "\033[<32;6;5M", {}},
      {"older form, left press at 1,1", "\033[M !!", {Click(1, 1)}},
      {"older form, press at row 7, column 12", "\033[M ,'", {Click(7, 12)}},
      {"older form, release and wheel", "\033[M#!!\033[M`!!", {}},
      {"keys around a report", "a\033[<0;1;1Mb", {Ch('a'), Click(1, 1), Ch('b')}},
  });
}

// In a locale of one byte a character, the bytes from 0x80 are that
// locale's characters, not UTF-8.
TEST(KeyDecoder, EightBitTextThroughTheLocalesTable) {
  // Indexed by the byte less 0x80. Entries left at zero have no character, which is why the unset
  // 0xA4 is refused below.
  KeyDecoder::EightBitTable latin1{};
  latin1[0xE9 - 0x80] = 130;  // é
  latin1[0xFC - 0x80] = 129;  // ü
  KeyDecoder decoder;
  decoder.set_eight_bit(latin1);
  // Escape sequences and Alt keys still decode with the table in place.
  EXPECT_EQ(Describe(DecodeAll(decoder, "a\xe9\xfc\xa4\x1b[A\x1bn")),
            Describe({Ch('a'), Ch(130), Ch(129), kRefused, Ext(72), Ext(49)}));
}

TEST(KeyDecoder, WaitsForTheRestOfASequence) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_TRUE(decoder.waiting());
  // A sequence may be split at any byte between two reads; the parts join as long as no Flush
  // comes between them.
  decoder.Feed("[1;");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  decoder.Feed("5D");
  EXPECT_EQ(decoder.Next(), Ext(115));
  EXPECT_FALSE(decoder.waiting());

  // The same holds for UTF-8: E2 96 stays pending until 92 completes ▒, character 177.
  decoder.Feed("\xe2\x96");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  decoder.Feed("\x92");
  EXPECT_EQ(decoder.Next(), Ch(177));
}

TEST(KeyDecoder, FlushTakesOnlyWhatWaitedThen) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  // Nothing is drawn before this call, so the decoder has to remember how much of its input the
  // delay covers: the first Esc, but not the Esc [ fed next.
  decoder.Flush();
  decoder.Feed("\x1b[");
  EXPECT_EQ(decoder.Next(), Ch(27));
  // The second Esc came after the delay ran out: it may still become a key.
  EXPECT_EQ(decoder.Next(), std::nullopt);
  decoder.Feed("B");
  EXPECT_EQ(decoder.Next(), Ext(80));
}

TEST(KeyDecoder, TerminalDescriptionSequencesComeFirst) {
  KeyDecoder decoder;
  // Three of these replace a built-in meaning: without them the bytes would give F1 (59), Home
  // (71) and Alt+Z (44).
  decoder.AddSequence("\x1b[[A", Key::Extended(scan::kUp));  // overrides the console's F1
  decoder.AddSequence("\x1b[1~", Key::Extended(scan::kInsert));
  decoder.AddSequence("\x1bz", Key::Extended(scan::kCtrlHome));
  decoder.AddSequence("\x7f", Key::Extended(scan::kDelete));  // single bytes keep their meaning
  // The last sequence, Esc [ 2 ~, was not added and still gets its built-in meaning, Insert.
  EXPECT_EQ(Describe(DecodeAll(decoder, "\x1b[[A\x1b[1~\x1bz\x7f\x1b[2~")),
            Describe({Ext(72), Ext(82), Ext(119), Ch(8), Ext(82)}));

  // A sequence that starts like a described one waits for it.
  decoder.Feed("\x1b[[");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  decoder.Feed("A");
  EXPECT_EQ(decoder.Next(), Ext(72));
}

TEST(KeyDecoder, KeypadDigitsFollowNumLock) {
  // The keypad's application mode: Esc O and a letter, "p" for 0 up to "x" for 8, with "n" for the
  // point and "k" for plus.
  const std::string keypad = "\x1bOx\x1bOr\x1bOt\x1bOv\x1bOp\x1bOn\x1bOk";
  KeyDecoder decoder;
  // Num lock has not been set yet, so this also shows that a new decoder starts with it on.
  EXPECT_EQ(Describe(DecodeAll(decoder, keypad)),
            Describe({Ch('8'), Ch('2'), Ch('4'), Ch('6'), Ch('0'), Ch('.'), Ch('+')}));
  // With num lock off the digits and the point turn into cursor and editing keys, 8 into Up and 0
  // into Insert; plus has no second meaning and stays.
  decoder.set_num_lock(false);
  EXPECT_EQ(Describe(DecodeAll(decoder, keypad)),
            Describe({Ext(72), Ext(80), Ext(75), Ext(77), Ext(82), Ext(83), Ch('+')}));
}

}  // namespace
}  // namespace debtrix
