"""The growth's exceptions the build writes from the catalogue: a slip in GROWTH stops the build
rather than leaving a plant growing as its series does.

Usage: python3 -m unittest test_plant_rows (from this folder; CTest runs it as plant_rows).
"""
import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
import plant_rows  # noqa: E402
from florimo_content import catalogue  # noqa: E402


def written(growth):
    """The exceptions file plant_rows writes for `growth`, or the message it stops with."""
    with tempfile.TemporaryDirectory(prefix="florimo-rows-") as folder, \
            mock.patch.dict(catalogue.GROWTH, growth, clear=True):
        out = os.path.join(folder, "PlantExceptions.inc")
        argv = ["plant_rows.py", "--out", os.path.join(folder, "PlantRows.inc"), "--exceptions-out", out]
        with mock.patch.object(sys, "argv", argv):
            try:
                plant_rows.main()
            except SystemExit as stop:
                return str(stop)
        with open(out, encoding="utf-8") as f:
            return f.read().splitlines()[1:]


class PlantRowsTest(unittest.TestCase):
    def test_each_exception_is_one_row_in_stage_order(self):
        rows = written({("vegetable2", 6): {"flights": [(0, 2, (0, 200)), (4, 4, (200, 200))], "no_pest": True},
                        ("quelite", 2): {"harvest_tool": "boji"}})
        self.assertEqual(rows, [
            "{kPlantOptionVegetable2, 7, kExceptionFlight, 0, 2, {0, 200}, kToolKindCount},  // Pumpkin",
            "{kPlantOptionVegetable2, 7, kExceptionFlight, 4, 4, {200, 200}, kToolKindCount},  // Pumpkin",
            "{kPlantOptionVegetable2, 7, kExceptionNoPest, 0, 0, {0, 0}, kToolKindCount},  // Pumpkin",
            "{kPlantOptionQuelite, 3, kExceptionHarvestTool, 0, 0, {0, 0}, kToolBoji},  // Wolfberry",
        ])

    def test_slips_stop_the_build(self):
        cases = [
            ("a misspelt exception", {("fruit1", 1): {"no_pets": True}}, "no such growth exception ['no_pets']"),
            ("a plant the series does not have", {("flower1", 5): {"no_pest": True}},
             "GROWTH names plants the catalogue does not have: [('flower1', 5)]"),
            ("an unknown harvest tool", {("crops2", 4): {"harvest_tool": "sickle"}}, "no harvest tool 'sickle'"),
        ]
        for what, growth, message in cases:
            with self.subTest(what):
                self.assertIn(message, written(growth))


if __name__ == "__main__":
    unittest.main()
