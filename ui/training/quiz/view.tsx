// The postflop maths screen: topics and the formulas, the question with its
// answer field or buttons, the correction step by step, then the scores.
import { useEffect, useRef } from 'preact/hooks';
import { pct, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { CardFace } from '../../tournament/card_view';
import { DrillChips } from '../chips';
import { TOPICS, type QuizCtrl, type Tally } from './ctrl';
import '../training.css';
import './quiz.css';

const tx = (p: readonly [string, string]) => t(p[0], p[1]);

const FORMULAS: [string, string, string, string][] = [
  ['SPR', 'tapis effectif ÷ pot au début de la rue', 'SPR', 'effective stack ÷ pot at the start of the street'],
  ['Mises pot jusqu’au tapis', 'SPR ≤ 1 : une · ≤ 4 : deux · ≤ 13 : trois', 'Pot-sized bets until all-in', 'SPR ≤ 1: one · ≤ 4: two · ≤ 13: three'],
  ['Mise géométrique (n mises)', '((1 + 2 × SPR)^(1/n) − 1) ÷ 2 du pot', 'Geometric bet (n bets)', '((1 + 2 × SPR)^(1/n) − 1) ÷ 2 of the pot'],
  ['Payer un tapis', 'SPR ÷ (1 + 2 × SPR)', 'Calling an all-in', 'SPR ÷ (1 + 2 × SPR)'],
  ['MDF', 'pot ÷ (pot + mise)', 'MDF', 'pot ÷ (pot + bet)'],
  ['Équité requise pour payer', 'mise ÷ (pot + 2 × mise)', 'Equity needed to call', 'bet ÷ (pot + 2 × bet)'],
  ['Folds nécessaires à un bluff', 'mise ÷ (pot + mise)', 'Folds needed for a bluff', 'bet ÷ (pot + bet)'],
  ['Part de bluffs à la river (polarisée)', 'mise ÷ (pot + 2 × mise)', 'Share of bluffs on the river (polarized)', 'bet ÷ (pot + 2 × bet)'],
  ['Bluffs par combo de valeur', 'mise ÷ (pot + mise)', 'Bluffs per value combo', 'bet ÷ (pot + bet)'],
  ['Toucher à la river', 'outs ÷ 46', 'Hitting on the river', 'outs ÷ 46'],
  ['Cote implicite nécessaire', 'mise ÷ P(toucher) − (pot + 2 × mise)', 'Implied odds needed', 'bet ÷ P(hit) − (pot + 2 × bet)'],
  ['Combos', 'paire 6 (3, puis 1, avec des cartes visibles) · non appariée 16 = 4 assortis + 12', 'Combos', 'pair 6 (3, then 1, with visible cards) · unpaired 16 = 4 suited + 12'],
];

const share = (x: Tally) => (x.n > 0 ? pct(x.ok / x.n) : '—');
const unitText = (unit: string) => (unit === '%' ? '%' : unit === 'BB' ? 'BB' : unit === 'combos' ? 'combos' : '');

function Options({ ctrl }: { ctrl: QuizCtrl }) {
  return (
    <section class="block qz-options">
      <div class="qz-topics">
        <DrillChips title={t('Thèmes', 'Topics')} options={TOPICS} chosen={ctrl.topics} toggle={ctrl.toggleTopic} />
        <button class="link" data-formulas onClick={ctrl.toggleFormulas}>
          {ctrl.showFormulas ? t('Masquer les formules', 'Hide the formulas') : t('Les formules', 'The formulas')}
        </button>
      </div>
      {ctrl.showFormulas && (
        <div class="qz-formulas">
          <table>
            <tbody>
              {FORMULAS.map(([frName, frRule, enName, enRule]) => (
                <tr key={enName}>
                  <th>{t(frName, enName)}</th>
                  <td>{t(frRule, enRule)}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <p class="muted">
            {t(
              'Chaque réponse est calculée (formule exacte, ou comptage carte par carte pour les combos et les outs), jamais tirée d’une table. Hypothèses : pas de rake ; « pot » = le pot avant la mise.',
              'Every answer is computed (exact formula, or card-by-card counting for combos and outs), not pulled from a table. Assumptions: no rake; “pot” = the pot before the bet.',
            )}
          </p>
        </div>
      )}
    </section>
  );
}

function Cards({ label, cards }: { label: string; cards: number[] }) {
  return (
    <div class="qz-cards">
      <span class="qz-label">{label}</span>
      <div class="row">
        {cards.map((c) => (
          <CardFace key={c} card={c} size="mini" />
        ))}
      </div>
    </div>
  );
}

const VERDICT = {
  right: ['Juste', 'Correct'],
  close: ['Presque', 'Close'],
  wrong: ['Faux', 'Wrong'],
} as const;

function Question({ ctrl }: { ctrl: QuizCtrl }) {
  const q = ctrl.question!;
  const g = ctrl.grade;
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (q.kind === 'number') field.current?.focus();
  }, [q]);
  const family = TOPICS.find((x) => x.id === q.family);
  return (
    <section class="block qz-question" data-question={q.family}>
      <div class="eyebrow">
        {family ? tx(family.label) : q.family} · {q.topic}
      </div>
      <h2 class="qz-prompt">{q.prompt}</h2>
      {q.context.length > 0 && (
        <ul class="qz-context">
          {q.context.map((line, i) => (
            <li key={i}>{line}</li>
          ))}
        </ul>
      )}
      {(q.board || q.hero) && (
        <div class="row qz-deal">
          {q.board && <Cards label={t('Tableau', 'Board')} cards={q.board} />}
          {q.hero && <Cards label={t('Tes cartes', 'Your cards')} cards={q.hero} />}
        </div>
      )}
      {q.kind === 'number' ? (
        <form
          class="row qz-answer"
          onSubmit={(e) => {
            e.preventDefault();
            ctrl.submit();
          }}
        >
          <input
            ref={field}
            value={ctrl.text}
            disabled={g !== null}
            placeholder={t('ta réponse', 'your answer')}
            aria-label={t('ta réponse', 'your answer')}
            inputMode="decimal"
            onInput={(e) => ctrl.setText((e.target as HTMLInputElement).value)}
          />
          {unitText(q.unit) && <span class="qz-unit">{unitText(q.unit)}</span>}
          <button type="submit" class="primary" disabled={!ctrl.canSubmit}>
            {t('Valider', 'Submit')} <kbd>{t('Entrée', 'Enter')}</kbd>
          </button>
        </form>
      ) : (
        <div class="row qz-choices">
          {q.choices.map((c, i) => {
            const mark = g === null ? '' : i === q.answer ? ' right' : i === ctrl.picked ? ' picked' : '';
            return (
              <button key={i} class={`qz-choice${mark}`} data-choice={i} disabled={g !== null && i !== q.answer && i !== ctrl.picked} onClick={() => ctrl.pick(i)}>
                <kbd>{i + 1}</kbd> {c}
              </button>
            );
          })}
        </div>
      )}
      {g && (
        <div class="qz-correction" data-verdict={g.verdict}>
          <p class="qz-result">
            <span class={`qz-verdict ${g.verdict}`}>{t(VERDICT[g.verdict][0], VERDICT[g.verdict][1])}</span>{' '}
            <span>
              {t('Réponse :', 'Answer:')} {g.expected}
              {q.kind === 'number' && t(` · toi : ${g.given}`, ` · you: ${g.given}`)}
              {q.kind === 'number' && g.tol && t(` (tolérance ± ${g.tol})`, ` (tolerance ± ${g.tol})`)}
            </span>
          </p>
          <ol class="qz-steps">
            {q.steps.map((s, i) => (
              <li key={i}>{s}</li>
            ))}
          </ol>
          <p class="qz-takeaway">
            <strong>{t('À retenir :', 'Key takeaway:')}</strong> {q.takeaway}
          </p>
          <button class="primary" data-next onClick={ctrl.next}>
            {t('Question suivante', 'Next question')} <kbd>{t('Espace', 'Space')}</kbd>
          </button>
        </div>
      )}
    </section>
  );
}

function Scores({ ctrl }: { ctrl: QuizCtrl }) {
  const s = ctrl.scores;
  const families = TOPICS.filter((x) => (s.by[x.id]?.n ?? 0) > 0);
  return (
    <section class="block qz-scores" data-card="quiz-scores">
      <div class="qz-score">
        <span class="qz-label">{t('Cette session', 'This session')}</span>
        <span class="qz-figure">{share(ctrl.session)}</span>
        <span class="muted">{t(`${whole(ctrl.session.n)} question${ctrl.session.n > 1 ? 's' : ''}`, `${whole(ctrl.session.n)} question${ctrl.session.n === 1 ? '' : 's'}`)}</span>
      </div>
      <div class="qz-score">
        <span class="qz-label">{t('Depuis le début', 'All time')}</span>
        <span class="qz-figure" data-all-time>{share(s)}</span>
        <span class="muted">{t(`${whole(s.n)} question${s.n > 1 ? 's' : ''}`, `${whole(s.n)} question${s.n === 1 ? '' : 's'}`)}</span>
      </div>
      <ul class="qz-by">
        {families.map((x) => (
          <li key={x.id}>
            {tx(x.label)} <strong>{share(s.by[x.id])}</strong> {t('sur', 'out of')} {whole(s.by[x.id].n)}
          </li>
        ))}
      </ul>
      {s.n > 0 && (
        <button class="qz-reset" data-reset onClick={ctrl.resetScores}>
          {t('Remettre à zéro', 'Reset')}
        </button>
      )}
    </section>
  );
}

export function QuizPage({ ctrl }: { ctrl: QuizCtrl }) {
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const el = e.target as HTMLElement | null;
      const inField = !!el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.isContentEditable);
      // Enter in the answer field submits the form; after an answer it goes on.
      if (inField && e.key === 'Enter' && ctrl.grade === null) return;
      if (!inField && el?.tagName === 'BUTTON' && (e.key === ' ' || e.key === 'Enter') && ctrl.grade === null) return;
      if (ctrl.key(e.key, inField)) e.preventDefault();
    };
    addEventListener('keydown', onKey);
    return () => removeEventListener('keydown', onKey);
  }, [ctrl]);
  return (
    <div class="drill-page quiz-page" data-screen="pfmaths">
      <Options ctrl={ctrl} />
      {ctrl.question && <Question ctrl={ctrl} />}
      <Scores ctrl={ctrl} />
    </div>
  );
}
