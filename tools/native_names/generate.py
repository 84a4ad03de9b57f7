#!/usr/bin/env python3
"""Writes support/native_names.inc: the month names, eras, date patterns,
year cycles and digits that the support library writes dates with in each
calendar's own script, taken from the Unicode CLDR's XML data.

    tools/native_names/generate.py [--cldr DIR] [-o FILE]

DIR is CLDR's common/ folder (Debian's unicode-cldr-core installs it as
/usr/share/unicode/cldr/common). The output is committed; the test
native_names_table regenerates it where CLDR is installed and requires the
same bytes. Only Python's standard library is used.
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

DEFAULT_CLDR = "/usr/share/unicode/cldr/common"

# Each calendar written as its users write it: our calendar name, the locale
# tag the support library takes, CLDR's locale and CLDR's calendar type, and
# how CLDR numbers the months: by our position, by the ordinary number of a
# lunisolar month (its leap month through a pattern), or as CLDR's Hebrew
# calendar numbers them (Adar I 6, Adar 7 and Adar II 7 of a leap year).
CALENDARS = [
    ("hebrew", "he", "he", "hebrew", "hebrew"),
    ("islamic", "ar", "ar", "islamic-civil", "position"),
    ("islamic-thursday", "ar", "ar", "islamic-tbla", "position"),
    ("umm-al-qura", "ar", "ar_SA", "islamic-umalqura", "position"),
    ("persian", "fa", "fa", "persian", "position"),
    ("persian-modern", "fa", "fa", "persian", "position"),
    ("chinese", "zh", "zh", "chinese", "ordinary"),
    ("korean", "ko", "ko", "dangi", "ordinary"),
    ("vietnamese", "vi", "vi", "chinese", "ordinary"),
    # CLDR has no Coptic-script locale; the Copts of Egypt write the months
    # in Arabic.
    ("coptic", "ar", "ar", "coptic", "position"),
    ("ethiopic", "am", "am", "ethiopic", "position"),
    ("ethiopic-amete-alem", "am", "am", "ethiopic-amete-alem", "position"),
    ("indian", "hi", "hi", "indian", "position"),
    ("thai-solar", "th", "th", "buddhist", "position"),
    ("minguo", "zh-Hant", "zh_Hant", "roc", "position"),
]

# Numbering systems with digits, for the -u-nu- extension of a locale tag.
DIGIT_SYSTEMS = ["latn", "arab", "arabext", "deva", "thai", "hanidec", "beng"]


class Cldr:
    def __init__(self, root):
        self.root = root
        self.files = {}
        supplemental = ET.parse(os.path.join(root, "supplemental", "supplementalData.xml"))
        self.parents = {}
        for parent in supplemental.getroot().iter("parentLocale"):
            for locale in parent.get("locales").split():
                self.parents[locale] = parent.get("parent")
        self.sources = set()

    def tree(self, locale):
        if locale not in self.files:
            path = os.path.join(self.root, "main", locale + ".xml")
            self.files[locale] = ET.parse(path).getroot() if os.path.exists(path) else None
        return self.files[locale]

    def chain(self, locale):
        chain = [locale]
        while chain[-1] != "root":
            locale = chain[-1]
            chain.append(self.parents.get(locale, locale.rpartition("_")[0] or "root"))
        return chain

    @staticmethod
    def child(element, tag, type_=None):
        for c in element:
            if c.tag == tag and (type_ is None or c.get("type") == type_) and \
                    c.get("alt") is None and c.get("yeartype") is None:
                return c
        return None

    def find(self, locale, path):
        """The element at `path` ([(tag, type)] from <ldml>) as CLDR resolves
        it: the first locale of the chain that has it, aliases followed."""
        for _ in range(20):
            redirected = None
            for name in self.chain(locale):
                tree = self.tree(name)
                if tree is None:
                    continue
                element, depth = tree, 0
                for depth, (tag, type_) in enumerate(path):
                    alias = self.child(element, "alias")
                    if alias is not None:
                        redirected = rewrite(path[:depth], alias.get("path")) + path[depth:]
                        break
                    element = self.child(element, tag, type_)
                    if element is None:
                        break
                else:
                    alias = self.child(element, "alias")
                    if alias is not None:
                        redirected = rewrite(path, alias.get("path"))
                    else:
                        self.sources.add(name)
                        return element
                if redirected is not None:
                    break
            if redirected is None:
                return None
            path = redirected
        raise RuntimeError(f"alias loop at {path}")


def rewrite(base, alias):
    """An alias's path, relative to the element `base` that holds it."""
    path = list(base)
    for step in alias.split("/"):
        if step == "..":
            path.pop()
            continue
        match = re.fullmatch(r"(\w+)(?:\[@type='([^']*)'\])?", step)
        path.append((match.group(1), match.group(2)))
    return path


def calendar_path(calendar_type, *steps):
    return [("dates", None), ("calendars", None), ("calendar", calendar_type), *steps]


def month_names(cldr, locale, calendar_type, width):
    months = cldr.find(locale, calendar_path(calendar_type, ("months", None),
                                             ("monthContext", "format"),
                                             ("monthWidth", width)))
    names, leap_names = {}, {}
    for month in months:
        if month.tag != "month" or month.get("alt"):
            continue
        (leap_names if month.get("yeartype") == "leap" else names)[int(month.get("type"))] = \
            month.text
    return names, leap_names


def months_by_position(kind, names, leap_names):
    """(common-year names, leap-year names) by our position 1 to 13."""
    if kind == "hebrew":
        common = [names[p] for p in (1, 2, 3, 4, 5)] + [names[7], ""] + \
                 [names[p] for p in range(8, 14)]
        leap = [names[p] for p in (1, 2, 3, 4, 5, 6)] + [leap_names[7]] + \
               [names[p] for p in range(8, 14)]
        return common, leap
    common = [names.get(p, "") for p in range(1, 14)]
    return common, common


def text_of(element):
    return element.text if element is not None else ""


def month_pattern(cldr, locale, calendar_type, context, width):
    element = cldr.find(locale, calendar_path(calendar_type, ("monthPatterns", None),
                                              ("monthPatternContext", context),
                                              ("monthPatternWidth", width),
                                              ("monthPattern", "leap")))
    return text_of(element)


def eras(cldr, locale, calendar_type):
    found = []
    for era in ("0", "1"):
        element = cldr.find(locale, calendar_path(calendar_type, ("eras", None),
                                                  ("eraAbbr", None), ("era", era)))
        text = text_of(element)
        # CLDR's placeholders for eras nobody has named in the locale.
        found.append("" if re.fullmatch(r"ERA\d", text or "") else text)
    return found


def long_pattern(cldr, locale, calendar_type):
    element = cldr.find(locale, calendar_path(calendar_type, ("dateFormats", None),
                                              ("dateFormatLength", "long"),
                                              ("dateFormat", None), ("pattern", None)))
    return element.text, element.get("numbers") or ""


def cyclic_years(cldr, locale, calendar_type):
    element = cldr.find(locale, calendar_path(calendar_type, ("cyclicNameSets", None),
                                              ("cyclicNameSet", "years"),
                                              ("cyclicNameContext", "format"),
                                              ("cyclicNameWidth", "abbreviated")))
    if element is None:
        return []
    names = {int(c.get("type")): c.text for c in element if c.tag == "cyclicName"}
    return [names[i] for i in range(1, 61)]


def default_numbers(cldr, locale):
    element = cldr.find(locale, [("numbers", None), ("defaultNumberingSystem", None)])
    return text_of(element) or "latn"


class Rbnf:
    """CLDR's rule-based number formats, as far as the Hebrew numerals
    use them: rules by base value, → ← = substitutions and [] optional
    parts, for whole numbers."""

    def __init__(self, path):
        self.sets = {}
        for ruleset in ET.parse(path).getroot().iter("ruleset"):
            rules = []
            for rule in ruleset.iter("rbnfrule"):
                value = rule.get("value")
                if re.fullmatch(r"\d+", value):
                    rules.append((int(value), int(rule.get("radix") or 10), rule.text.rstrip(";")))
            self.sets[ruleset.get("type")] = sorted(rules)

    def format(self, n, name):
        rules = self.sets[name]
        value, radix, text = [r for r in rules if r[0] <= n][-1]
        divisor = 1
        while divisor * radix <= value:
            divisor *= radix
        out = ""
        i = 0
        while i < len(text):
            c = text[i]
            if c == "[":
                end = text.index("]", i)
                if n % divisor != 0:
                    out += self.substitute(text[i + 1:end], n, divisor, name)
                i = end + 1
            else:
                end = text.find("[", i)
                end = len(text) if end < 0 else end
                out += self.substitute(text[i:end], n, divisor, name)
                i = end
        return out

    def substitute(self, text, n, divisor, name):
        def replace(match):
            mark, rule_set = match.group(1), match.group(2).lstrip("%") or name
            number = n % divisor if mark == "→" else n // divisor if mark == "←" else n
            return self.format(number, rule_set)
        return re.sub(r"([→←=])(%*[\w-]*)\1", replace, text)


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def generate(cldr_root):
    cldr = Cldr(cldr_root)
    rbnf = Rbnf(os.path.join(cldr_root, "rbnf", "root.xml"))
    out = []
    with open(os.path.join(cldr_root, "dtd", "ldml.dtd"), encoding="utf-8") as f:
        cldr_version = re.search(r'cldrVersion CDATA #FIXED "([^"]+)"', f.read()).group(1)
    out.append(f"// Generated by tools/native_names/generate.py from the Unicode CLDR {cldr_version}")
    out.append("// (common/main: the locales of the rows below and their parents; common/rbnf/root.xml:")
    out.append("// the Hebrew numerals; common/supplemental/numberingSystems.xml: the digits).")
    out.append("// Do not edit: regenerate.")
    out.append("")
    out.append("inline constexpr native_calendar native_calendars[] = {")
    cycles = {}
    for calendar, tag, locale, calendar_type, kind in CALENDARS:
        wide, wide_leap = month_names(cldr, locale, calendar_type, "wide")
        common, leap = months_by_position(kind, wide, wide_leap)
        short, short_leap = month_names(cldr, locale, calendar_type, "abbreviated")
        short_common, short_leap_year = months_by_position(kind, short, short_leap)
        pattern, numbers = long_pattern(cldr, locale, calendar_type)
        era = eras(cldr, locale, calendar_type)
        years = cyclic_years(cldr, locale, calendar_type)
        if years:
            cycles[locale] = years
        out.append("    {")
        out.append(f"        .calendar = {cpp_string(calendar)},")
        out.append(f"        .locale = {cpp_string(tag)},")
        out.append(f"        .by_ordinary_month = {'true' if kind == 'ordinary' else 'false'},")
        for field, names in (("months", common), ("leap_year_months", leap),
                             ("short_months", short_common),
                             ("short_leap_year_months", short_leap_year)):
            out.append(f"        .{field} = {{{', '.join(cpp_string(n) for n in names)}}},")
        out.append(f"        .leap_month_pattern = "
                   f"{cpp_string(month_pattern(cldr, locale, calendar_type, 'format', 'wide'))},")
        out.append(f"        .short_leap_month_pattern = "
                   f"{cpp_string(month_pattern(cldr, locale, calendar_type, 'format', 'abbreviated'))},")
        out.append(f"        .numeric_leap_month_pattern = "
                   f"{cpp_string(month_pattern(cldr, locale, calendar_type, 'numeric', 'all'))},")
        out.append(f"        .eras = {{{cpp_string(era[0])}, {cpp_string(era[1])}}},")
        out.append(f"        .pattern = {cpp_string(pattern)},")
        out.append(f"        .pattern_numbers = {cpp_string(numbers)},")
        out.append(f"        .digits = {cpp_string(default_numbers(cldr, locale))},")
        out.append(f"        .cyclic_years = {'cyclic_years_' + locale if years else '{}'},")
        out.append("    },")
    out.append("};")
    header = []
    for locale, years in cycles.items():
        header.append(f"// The sixty years of the cycle in {locale}, from jiazi.")
        header.append(f"inline constexpr std::array<std::string_view, 60> cyclic_years_{locale} = {{")
        for i in range(0, 60, 10):
            header.append("    " + ", ".join(cpp_string(y) for y in years[i:i + 10]) + ",")
        header.append("};")
    numbering = ET.parse(os.path.join(cldr_root, "supplemental", "numberingSystems.xml"))
    systems = {s.get("id"): s.get("digits") for s in numbering.getroot().iter("numberingSystem")}
    digits = ["// Decimal digits of the numbering systems a locale tag may ask for (-u-nu-).",
              "inline constexpr digit_system digit_systems[] = {"]
    for system in DIGIT_SYSTEMS:
        digits.append(f"    {{{cpp_string(system)}, "
                      f"{{{', '.join(cpp_string(d) for d in systems[system])}}}}},")
    digits.append("};")
    hebrew = ["// Hebrew numerals 1 to 999 (the numbering system hebr), index n - 1.",
              "inline constexpr std::array<std::string_view, 999> hebrew_numerals = {"]
    numerals = [rbnf.format(n, "hebrew") for n in range(1, 1000)]
    for i in range(0, 999, 8):
        hebrew.append("    " + ", ".join(cpp_string(h) for h in numerals[i:i + 8]) + ",")
    hebrew.append("};")
    sources = sorted(cldr.sources)
    out[2] = out[2] + f" Locales read: {', '.join(sources)}."
    body = out[:5] + header + [""] + digits + [""] + hebrew + [""] + out[5:]
    return "\n".join(body) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cldr", default=DEFAULT_CLDR)
    parser.add_argument("-o", "--output", default="-")
    parser.add_argument("--check", metavar="FILE",
                        help="compare with FILE instead of writing; exit 1 when they differ")
    arguments = parser.parse_args()
    text = generate(arguments.cldr)
    if arguments.check:
        with open(arguments.check, encoding="utf-8") as f:
            committed = f.read()
        if committed != text:
            import difflib
            sys.stdout.writelines(difflib.unified_diff(
                committed.splitlines(True), text.splitlines(True), arguments.check, "generated"))
            sys.exit(1)
    elif arguments.output == "-":
        sys.stdout.write(text)
    else:
        with open(arguments.output, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
