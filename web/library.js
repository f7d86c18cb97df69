// JavaScript the program links (emcc --js-library): SDL's audio resumes the page's audio context
// on the first touch or key through these helpers, which nothing else asks the linker for.
mergeInto(LibraryManager.library, {
  florimo_audio_helpers: function () {},
  florimo_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
});
