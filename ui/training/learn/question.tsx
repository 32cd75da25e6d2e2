// The question card of the practice, the exam and the review: the situation,
// the hero's cards, the numbered choices (keys 1..n), then the verdict, the
// solver's table, the explanation blocks and where the numbers come from.
import { useEffect, useRef } from 'preact/hooks';
import { pct, signedIfNonZero } from '../../app/format';
import { t } from '../../app/i18n';
import { CardFace } from '../../tournament/card_view';
import { typingTarget } from '../drill_table/model';
import { tx, type Block, type Question } from './api';
import { choiceMark, gradeOf } from './ctrl';

// Keys answer unless the focus is in a text field or a list.
function keyTarget(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  return typingTarget(target) || (!!el && !!el.getAttribute && (el.getAttribute('role') === 'listbox' || el.tagName === 'UL' || el.tagName === 'OL'));
}

// Within this many BB of the best EV an action counts as best.
const BEST_GAP = 0.005;

export function Blocks({ blocks }: { blocks: Block[] }) {
  return (
    <div class="lp-blocks">
      {blocks.map((b, i) => (
        <div key={i} class="lp-block">
          <h4>{tx(b.title)}</h4>
          {b.lines.map((l, j) => (
            <p key={j}>{tx(l)}</p>
          ))}
        </div>
      ))}
    </div>
  );
}

function SolverTable({ q, picked }: { q: Question; picked: number }) {
  const rows = q.table!;
  const bestEv = Math.max(...rows.map((r) => r.ev));
  // Rows follow the choices when there are as many; else they are matched by label.
  const pickedRow = rows.length === q.choices.length ? picked : rows.findIndex((r) => tx(r.label) === tx(q.choices[picked]));
  return (
    <table class="lp-solver">
      <thead>
        <tr>
          <th>Action</th>
          <th>{t('Fréquence solveur', 'Solver frequency')}</th>
          <th>{t('EV de ta main', 'EV of your hand')}</th>
          <th>{t('Écart', 'Gap')}</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((r, i) => {
          const gap = r.ev - bestEv;
          return (
            <tr key={i} class={i === pickedRow ? 'picked' : ''}>
              <td>
                {tx(r.label)}
                {i === pickedRow && t(' · ton choix', ' · your choice')}
              </td>
              <td class="lp-freq">
                <span class="lp-bar">
                  <span style={{ width: `${Math.round(Math.max(0, Math.min(1, r.freq)) * 100)}%` }} />
                </span>
                {pct(r.freq)}
              </td>
              <td>{signedIfNonZero(r.ev, 2)} BB</td>
              <td>{gap >= -BEST_GAP ? t('meilleure', 'best') : `${signedIfNonZero(gap, 2)} BB`}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

export function QuestionCard({ q, picked, pick, next, nextLabel, eyebrow, explain = true }: {
  q: Question;
  picked: number | null;
  pick: (i: number) => void;
  next?: () => void;
  nextLabel?: string;
  eyebrow?: string;
  explain?: boolean;
}) {
  // The listener lives as long as the card and reads the props of the last
  // render, so that a key pressed right after a redraw acts on what is shown.
  const live = useRef({ q, picked, pick, next });
  live.current = { q, picked, pick, next };
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const { q, picked, pick, next } = live.current;
      if (e.ctrlKey || e.metaKey || e.altKey || keyTarget(e.target)) return;
      if (picked === null) {
        const n = Number(e.key);
        if (Number.isInteger(n) && n >= 1 && n <= q.choices.length) {
          e.preventDefault();
          pick(n - 1);
        }
      } else if ((e.key === ' ' || e.key === 'Enter') && next) {
        e.preventDefault();
        next();
      }
    };
    addEventListener('keydown', onKey);
    return () => removeEventListener('keydown', onKey);
  }, []);
  const grade = picked === null ? null : gradeOf(q, picked);
  return (
    <section class="lp-question" data-notion={q.notion} data-answered={picked !== null}>
      {eyebrow && <div class="eyebrow">{eyebrow}</div>}
      <p class="lp-context">{tx(q.context)}</p>
      {q.cards && (
        <div class="lp-hand">
          {q.cards.map((c) => (
            <CardFace key={c} card={c} size="board" />
          ))}
          {q.hand && <span class="lp-hand-name">{q.hand}</span>}
        </div>
      )}
      <h3 class="lp-ask">{tx(q.ask)}</h3>
      <div class="lp-choices">
        {q.choices.map((c, i) => (
          <button key={i} class={`lp-choice${picked === null ? '' : ' ' + choiceMark(q, picked, i)}${i === picked ? ' picked' : ''}`}
            data-choice={i} disabled={picked !== null} onClick={() => pick(i)}>
            <kbd>{i + 1}</kbd> {tx(c)}
          </button>
        ))}
      </div>
      {grade && picked !== null && (
        <div class="lp-correction">
          <p class={`lp-verdict ${grade}`}>
            {grade === 'best'
              ? t('Juste', 'Correct')
              : grade === 'fine'
                ? t('Juste (stratégie mixte ou EV quasi égale)', 'Correct (mixed strategy or near-equal EV)')
                : t(`Faux : la bonne réponse était ${tx(q.choices[q.best])}`, `Wrong: the right answer was ${tx(q.choices[q.best])}`)}
          </p>
          {next && nextLabel && (
            <button class="primary lp-next" data-next onClick={next}>
              {nextLabel} <kbd>{t('Espace', 'Space')}</kbd>
            </button>
          )}
          {q.table && q.table.length > 0 && <SolverTable q={q} picked={picked} />}
          {explain && q.demo.length > 0 && <Blocks blocks={q.demo} />}
          <p class="muted lp-source">
            {t('Source des chiffres :', 'Source of the numbers:')} {tx(q.source)}
          </p>
        </div>
      )}
    </section>
  );
}
