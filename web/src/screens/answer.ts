// The questions, one at a time: 次へ and 戻る store the answer on screen and
// move; the answer holds at most 999 Shift-JIS bytes, counted by the core.

import type { Pass } from '../core-api';
import { confirmQuit, inform } from '../boxes';
import { button, h, newId, until } from '../dom';
import { heading, isEscape, show } from '../screen';
import { answer as texts, common } from '../texts';
import { jumpList } from './jump';

export const questionCount = 100;
export const answerLimit = 999;

// What the pass driver keeps of the question screen between screens.
export interface AnswerState {
  qNo: number;
}

// The text as the user typed it: line breaks as the textarea has them.
export function shownAnswer(pass: Pass, n: number): string {
  return pass.answer(n).replace(/\r\n?/g, '\n');
}

function shownQuestion(pass: Pass, n: number): string {
  return pass.question(n).replace(/\r\n?/g, '\n').replace(/\n$/, '');
}

const isHighSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLowSurrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;

// What the box may hold after an edit turned `before` into `now`: the edit's
// new text is cut at the last character that still fits, so that what was
// there stays and typing or pasting past the limit is refused. Returns the
// kept text and where the caret goes.
export function fitEdit(
  bytes: (text: string) => number,
  fit: (text: string) => string,
  before: string,
  now: string,
): { text: string; caret: number } | null {
  if (bytes(now) <= answerLimit) return null;
  let start = 0;
  while (start < before.length && start < now.length && before[start] === now[start]) start++;
  if (start > 0 && isHighSurrogate(now.charCodeAt(start - 1))) start--;
  let same = 0;
  while (
    same < before.length - start &&
    same < now.length - start &&
    before[before.length - 1 - same] === now[now.length - 1 - same]
  ) {
    same++;
  }
  if (same > 0 && isLowSurrogate(now.charCodeAt(now.length - same))) same--;
  const head = now.slice(0, start);
  const tail = now.slice(now.length - same);
  if (bytes(head + tail) > answerLimit) {
    const text = fit(now);
    return { text, caret: text.length };
  }
  const added = Array.from(now.slice(start, now.length - same));
  let low = 0;
  let high = added.length;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (bytes(head + added.slice(0, middle).join('') + tail) <= answerLimit) low = middle;
    else high = middle - 1;
  }
  const kept = head + added.slice(0, low).join('');
  return { text: kept + tail, caret: kept.length };
}

// How long typing must pause before the answer goes to the draft.
export const draftPause = 2000;

// True after 次へ on the last question; false when the pass is cancelled.
// `changed` is told whenever the pass's answers or question moved on: after
// 次へ, 戻る, the jump list, and a pause in typing.
export function answerScreen(pass: Pass, state: AnswerState, changed: () => void = () => undefined): Promise<boolean> {
  const question = heading('');
  question.classList.add('question');
  const jumpButton = button('', {
    class: 'jump',
    title: texts.jumpTip,
    'aria-keyshortcuts': 'Control+G',
  });
  const hintId = newId('hint');
  const roomId = newId('room');
  const edit = h('textarea', {
    class: 'answer',
    'aria-labelledby': 'screen-heading',
    'aria-describedby': `${hintId} ${roomId}`,
    rows: 4,
    autocomplete: 'off',
    spellcheck: 'false',
  });
  const room = h('p', { id: roomId, class: 'room', role: 'status', 'aria-live': 'polite' });
  const next = button(texts.next, {
    class: 'default',
    title: texts.nextTip,
    'aria-keyshortcuts': 'Control+Enter',
  });
  const back = button(texts.back);
  const cancel = button(common.cancel);
  let kept = '';
  let composing = false;
  // Set when the last edit was cut at the limit, so that the sign shows
  // even when a wide character leaves a byte unused.
  let cut = false;

  const showRoom = () => {
    const left = Math.max(0, answerLimit - pass.answerBytes(edit.value));
    const full = left === 0 || cut;
    room.textContent = full ? `${texts.room(left)}　${texts.full(answerLimit)}` : texts.room(left);
    room.classList.toggle('full', full);
  };
  const keepWithinLimit = () => {
    const fitted = fitEdit(
      (text) => pass.answerBytes(text),
      (text) => pass.fitAnswer(text),
      kept,
      edit.value,
    );
    cut = fitted !== null;
    if (fitted) {
      edit.value = fitted.text;
      edit.setSelectionRange(fitted.caret, fitted.caret);
    }
    kept = edit.value;
    showRoom();
  };
  const showQuestion = () => {
    const n = state.qNo;
    question.textContent = shownQuestion(pass, n);
    jumpButton.textContent = texts.jumpButton(n, questionCount);
    edit.value = shownAnswer(pass, n);
    kept = edit.value;
    cut = false;
    showRoom();
    // Typing goes straight into the answer, after what is already there.
    edit.focus();
    edit.setSelectionRange(edit.value.length, edit.value.length);
    edit.scrollTop = edit.scrollHeight;
  };
  let typingTimer = 0;
  let typedSinceStored = false;
  const store = () => {
    clearTimeout(typingTimer);
    typedSinceStored = false;
    pass.setAnswer(state.qNo, edit.value);
  };
  const typed = () => {
    clearTimeout(typingTimer);
    typedSinceStored = true;
    typingTimer = window.setTimeout(() => {
      store();
      changed();
    }, draftPause);
  };
  // A phone may end a tab it has hidden at any moment: what was typed goes
  // to the draft at once rather than after the pause.
  const flush = () => {
    if (document.visibilityState !== 'hidden' || !typedSinceStored) return;
    store();
    changed();
  };

  edit.addEventListener('compositionstart', () => (composing = true));
  edit.addEventListener('compositionend', () => {
    composing = false;
    keepWithinLimit();
    typed();
  });
  // An input method's text counts once it is committed.
  edit.addEventListener('input', () => {
    if (composing) {
      showRoom();
    } else {
      keepWithinLimit();
      typed();
    }
  });

  return until((done) => {
    document.addEventListener('visibilitychange', flush);
    const settle = (answered: boolean) => {
      document.removeEventListener('visibilitychange', flush);
      done(answered);
    };
    const goNext = () => {
      store();
      if (state.qNo >= questionCount) {
        changed();
        settle(true);
        return;
      }
      state.qNo += 1;
      showQuestion();
      changed();
    };
    const goBack = async () => {
      if (state.qNo <= 1) {
        await inform(texts.noBack);
        edit.focus();
        return;
      }
      store();
      state.qNo -= 1;
      showQuestion();
      changed();
    };
    const askCancel = async () => {
      if (await confirmQuit()) {
        clearTimeout(typingTimer);
        settle(false);
      } else {
        edit.focus();
      }
    };
    const openJumpList = async () => {
      store();
      const chosen = await jumpList(pass, state.qNo);
      if (chosen) state.qNo = chosen;
      showQuestion();
      changed();
    };
    next.addEventListener('click', goNext);
    back.addEventListener('click', goBack);
    cancel.addEventListener('click', askCancel);
    jumpButton.addEventListener('click', openJumpList);

    show({
      name: 'answer',
      heading: question,
      body: [
        h(
          'div',
          { class: 'hint-line' },
          h('span', { id: hintId, class: 'hint' }, texts.hint),
          room,
          jumpButton,
        ),
        edit,
        h('div', { class: 'buttons answer-buttons' }, back, next, cancel),
      ],
      focus: edit,
      onKey: (event) => {
        if (event.isComposing) return;
        const ctrl = (event.ctrlKey || event.metaKey) && !event.altKey;
        if (ctrl && event.key === 'Enter') {
          event.preventDefault();
          goNext();
        } else if (ctrl && (event.key === 'g' || event.key === 'G')) {
          event.preventDefault();
          void openJumpList();
        } else if (isEscape(event)) {
          event.preventDefault();
          void askCancel();
        }
      },
    });
    showQuestion();
  });
}
