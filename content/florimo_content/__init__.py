"""Florimo content kit: pictures, sheets, texts, voices and packs of the app."""
