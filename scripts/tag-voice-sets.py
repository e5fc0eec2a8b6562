#!/usr/bin/env python3
"""Writes the "sounds" of every sentence of App/Resources/VoiceSets.json.

A sentence carries the sounds of its words as the recogniser's US English
pronouncing dictionary gives them (pocketsphinx-en-us): the distinct phonemes,
lower-cased, in the order of the course's list. Run it after editing the
sentences; it fails on a word the dictionary lacks.

    scripts/tag-voice-sets.py [App/Resources/VoiceSets.json]
"""
import json
import pathlib
import re
import sys

DICTIONARY = pathlib.Path("/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict")
SOUNDS = ("aa ae ah ao aw ay b ch d dh eh er ey f g hh ih iy jh k l m n ng ow oy "
          "p r s sh t th uh uw v w y z zh").split()


def words(text):
    # As the application's tokenizer splits them: runs of letters, digits and
    # apostrophes, without apostrophes at their ends.
    return [w.strip("'\u2019") for w in re.findall(r"[\w'\u2019]+", text) if w.strip("'\u2019")]


def load_dictionary():
    pronunciations = {}
    for line in DICTIONARY.read_text(encoding="utf-8").splitlines():
        parts = line.split()
        if not parts or "(" in parts[0]:
            continue
        pronunciations.setdefault(parts[0], [re.sub(r"\d", "", p).lower() for p in parts[1:]])
    return pronunciations


def main():
    path = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parent.parent / "App/Resources/VoiceSets.json")
    document = json.loads(path.read_text(encoding="utf-8"))
    dictionary = load_dictionary()
    missing = set()

    def tag(sentence):
        found = set()
        for word in words(sentence["text"]):
            phones = dictionary.get(word.lower().replace("\u2019", "'"))
            if phones is None:
                missing.add(word)
                continue
            found.update(phones)
        sentence["sounds"] = [s for s in SOUNDS if s in found]

    for sentence in document["shortSet"]:
        tag(sentence)
    for chapter in document["chapters"]:
        for level in chapter["levels"]:
            for sentence in level["sentences"]:
                tag(sentence)
    for carrier in document["carrierTemplates"]["sounds"]:
        probe = {"text": carrier["text"]}
        tag(probe)
        if carrier["phoneme"] not in probe["sounds"]:
            sys.exit("the carrier of %s does not carry it: %s" % (carrier["phoneme"], carrier["text"]))
    if missing:
        sys.exit("not in the dictionary: " + ", ".join(sorted(missing)))
    text = json.dumps(document, indent=2, ensure_ascii=False)
    # Lists of words and sounds on one line each.
    text = re.sub(r'\[\n\s+("[^"\n]*"(?:,\n\s+"[^"\n]*")*)\n\s+\]',
                  lambda m: "[" + re.sub(r",\n\s+", ", ", m.group(1)) + "]", text)
    path.write_text(text + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
