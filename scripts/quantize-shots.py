#!/usr/bin/env python3
"""Copies every PNG of a folder into another, reduced to 256 colours (the docs' screenshots).

    scripts/quantize-shots.py FROM_FOLDER TO_FOLDER
"""
import glob
import os
import sys

from PIL import Image

for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.png"))):
    image = Image.open(path).convert("RGB").quantize(colors=256, method=Image.Quantize.MEDIANCUT,
                                                     dither=Image.Dither.NONE)
    image.save(os.path.join(sys.argv[2], os.path.basename(path)), optimize=True)
