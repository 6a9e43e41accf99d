// SPDX-License-Identifier: MIT
// The module's imports. vxweb_report_progress asks Module.onTranslationProgress(done,
// total), which answers at once (true to go on) or with a Promise of that answer. While
// such a Promise is pending the translation is suspended (Asyncify) and the caller's
// event loop runs, so that an abort sent meanwhile is seen, and more input can come for
// vxweb_read_input, which answers at once from Module.onReadInput.
mergeInto(LibraryManager.library, {
  $vxwebPendingAnswer: null,
  // Module.onReadInput(address, size): the bytes given, as vxweb_read_input returns them.
  vxweb_read_input: function (buffer, size) {
    return Module['onReadInput'](buffer >>> 0, size >>> 0);
  },
  vxweb_report_progress__deps: ['$Asyncify', '$vxwebPendingAnswer'],
  vxweb_report_progress: function (done, total) {
    // Waking up replays this call: it must go straight back into handleSleep, which
    // then returns the answer, without asking again.
    if (Asyncify.state === Asyncify.State.Normal) {
      var answer = Module['onTranslationProgress'](done >>> 0, total >>> 0);
      if (!answer || typeof answer.then !== 'function') return answer ? 1 : 0;
      vxwebPendingAnswer = answer;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      var pending = vxwebPendingAnswer;
      vxwebPendingAnswer = null;
      pending.then(function (goOn) { wakeUp(goOn ? 1 : 0); });
    });
  },
});
