// SPDX-License-Identifier: MIT
// The package's declarations as a TypeScript program sees them (tsc --noEmit): the calls
// a user makes type-check, and each misuse marked below is refused.
import { createSession, STYLES, VerbalixError } from 'verbalix';
import type { Change, ErrorCode, Session, Style, TranslateOptions } from 'verbalix';

export async function translateBoth(text: string, bytes: Uint8Array): Promise<number> {
  const session: Session = await createSession({ seed: 42 });
  const controller = new AbortController();
  const options: TranslateOptions = {
    lf: true,
    clock: '08:15:00.00',
    signal: controller.signal,
    onProgress: (done: number, total: number) => void (done / total),
  };
  const old: string = await session.translate('old', text, options);
  const modern: Uint8Array = await session.translate('modern', bytes);
  const fromFile: Uint8Array = await session.translate('old', new Blob([bytes]));
  const fromStream: Uint8Array = await session.translate('old', new Blob([bytes]).stream());
  const reused: Uint8Array = await session.translate('old', bytes, { into: fromStream, lf: true });
  const styles: readonly Style[] = STYLES;
  const { translation, changes } = await session.translateWithChanges('old', text);
  const first: Change | undefined = changes[0];
  const spans: string[] = changes.map((c) => `${c.kind} ${translation.slice(c.outputOffset)}`);
  const changedBytes: Uint8Array = (await session.translateWithChanges('old', bytes)).translation;
  void [first, spans, changedBytes, fromFile, fromStream, reused];
  try {
    await session.translate(styles[0], text);
  } catch (error) {
    if (error instanceof VerbalixError) {
      const code: ErrorCode = error.code;
      const why: string = `${error.message} (${error.reason})`;
      void [code, why];
    }
  }
  session.close();
  const closed: boolean = session.closed;

  // @ts-expect-error: a style that does not exist
  await session.translate('klingon', text);
  // @ts-expect-error: a string comes back for a string
  const wrong: Uint8Array = await session.translate('old', text);
  // @ts-expect-error: bytes come back for a Blob
  const wrongToo: string = await session.translate('old', new Blob([text]));
  // @ts-expect-error: numbers are not text
  await session.translate('old', 42);
  // @ts-expect-error: the clock is a string HH:MM:SS.CC
  await session.translate('modern', text, { clock: 800 });
  // @ts-expect-error: no such option
  await session.translate('old', text, { colour: true });
  // @ts-expect-error: a string's translation is a string, never written into bytes
  await session.translate('old', text, { into: bytes });
  // @ts-expect-error: the seed is a number
  await createSession({ seed: '3' });
  // @ts-expect-error: a change's kind is one of three
  const kind: Change['kind'] = 'deleted';
  // @ts-expect-error: the error's code is one of the documented ones
  const code: ErrorCode = 'fileNotFound';
  return old.length + modern.length + Number(closed) + wrong.length + wrongToo.length +
    code.length + kind.length;
}
