// The speed maths screen: the drills to mix, the question with its clock and
// answer field, the solution, the opponent's range beside an equity question,
// the scores and the progress chart.
import { useEffect, useMemo, useRef } from 'preact/hooks';
import { oneDecimal, pct, percentSign, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { LineChart } from '../../shared/chart/chart';
import { RangeGrid } from '../../shared/range_grid/range_grid';
import { weightFreqs } from '../../shared/range_grid/grid_model';
import { CardFace } from '../../tournament/card_view';
import { DrillChips } from '../chips';
import { KINDS, type TimedCtrl } from './ctrl';
import { chartDays, shortDay, type ChartDay } from './progress';
import '../training.css';
import './timed.css';

const tx = (p: readonly [string, string]) => t(p[0], p[1]);
const BRASS = '#D9B26A';
const seconds = (ms: number) => oneDecimal(ms / 1000);

function Drills({ ctrl }: { ctrl: TimedCtrl }) {
  return (
    <section class="block tm-drills">
      <DrillChips title={t('Exercices', 'Drills')} options={KINDS} chosen={ctrl.kinds} toggle={ctrl.toggleKind} />
      <p class="muted tm-note">
        {t(
          'Chaque réponse est calculée par le moteur (formules exactes, comptage des cartes, matrice d’équité). Tape les pourcentages sans le signe : « 19,6 ». Une bonne réponse après la fin du chrono compte, mais casse ta série.',
          'Every answer is computed by the engine (exact formulas, card counting, equity matrix). Type percentage answers without the sign: “19.6”. A correct answer after the timer runs out counts, but breaks your streak.',
        )}
      </p>
    </section>
  );
}

// The clock of the question: redrawn every display frame until answered.
function TimeBar({ ctrl }: { ctrl: TimedCtrl }) {
  const bar = useRef<HTMLDivElement>(null);
  const label = useRef<HTMLSpanElement>(null);
  const q = ctrl.question!;
  const limit = q.limitMs;
  useEffect(() => {
    let frame = 0;
    const paint = () => {
      const ms = ctrl.elapsed();
      const left = Math.max(0, 1 - ms / limit);
      if (bar.current) {
        bar.current.style.width = `${left * 100}%`;
        bar.current.style.background = left > 1 / 3 ? BRASS : left > 0 ? '#E08A4A' : '#C8363D';
      }
      if (label.current) label.current.textContent = `${seconds(ms)} s / ${whole(limit / 1000)} s`;
      const track = bar.current?.parentElement;
      track?.setAttribute('aria-label', t(`Temps : ${seconds(ms)} s sur ${whole(limit / 1000)} s`, `Time: ${seconds(ms)} s out of ${whole(limit / 1000)} s`));
      if (ctrl.answeredMs === null) frame = requestAnimationFrame(paint);
    };
    paint();
    return () => cancelAnimationFrame(frame);
  }, [q, ctrl.answeredMs]);
  return (
    <div class="tm-clock">
      <div class="tm-track" role="timer">
        <div class="tm-bar" ref={bar} />
      </div>
      <span class="tm-time" ref={label} />
    </div>
  );
}

const UNIT: Record<string, [string, string]> = { pct: ['%', '%'], ratio: [' : 1', ':1'], bb: ['BB', 'BB'], count: ['', ''] };

function Result({ ctrl }: { ctrl: TimedCtrl }) {
  const q = ctrl.question!;
  const g = ctrl.grade!;
  const s = Math.max(1, Math.round((ctrl.answeredMs ?? 0) / 1000));
  const tol = q.tol > 0 ? (q.unit === 'pct' ? t(` · tolérance ±${oneDecimal(q.tol)} point${q.tol > 1 ? 's' : ''}`, ` · tolerance ±${oneDecimal(q.tol)} point${q.tol === 1 ? '' : 's'}`) : t(` · tolérance ±${oneDecimal(q.tol)}`, ` · tolerance ±${oneDecimal(q.tol)}`)) : '';
  const verdict = !g.ok ? 'wrong' : g.onTime ? 'right' : 'late';
  return (
    <div class="tm-result" data-verdict={verdict}>
      <p class={`tm-verdict ${verdict}`}>
        {verdict === 'right'
          ? t(`Juste · +${g.points} pts`, `Correct · +${g.points} pts`)
          : verdict === 'late'
            ? t('Juste, mais hors temps · +25 pts', 'Correct, but out of time · +25 pts')
            : t(`Faux · réponse ${q.answerText}`, `Wrong · answer ${q.answerText}`)}
      </p>
      <p class="muted">
        {t(`ta réponse ${g.valueText} en ${s} s`, `your answer ${g.valueText} in ${s} s`)}
        {tol}
      </p>
      <ul class="tm-solution">
        {q.solution.map((line, i) => (
          <li key={i}>{line}</li>
        ))}
      </ul>
      {q.note && <p class="muted tm-qnote">{q.note}</p>}
      <button class="primary" data-next onClick={ctrl.next}>
        {t('Question suivante', 'Next question')} <kbd>{t('Entrée', 'Enter')}</kbd>
      </button>
    </div>
  );
}

function Question({ ctrl }: { ctrl: TimedCtrl }) {
  const q = ctrl.question!;
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => field.current?.focus(), [q]);
  const unit = UNIT[q.unit] ?? ['', ''];
  return (
    <section class="block tm-question" data-question={q.kind}>
      <div class="tm-head">
        <h2>{q.title}</h2>
        <TimeBar ctrl={ctrl} />
      </div>
      {(q.hole || q.board) && (
        <div class="row tm-deal">
          {q.hole && (
            <div class="tm-cards">
              <span class="tm-label">{t('Ta main', 'Your hand')}</span>
              <div class="row">{q.hole.map((c) => <CardFace key={c} card={c} size="mini" />)}</div>
            </div>
          )}
          {q.board && (
            <div class="tm-cards">
              <span class="tm-label">{t('Tableau', 'Board')}</span>
              <div class="row">{q.board.map((c) => <CardFace key={c} card={c} size="mini" />)}</div>
            </div>
          )}
        </div>
      )}
      {q.heroName && (
        <p class="tm-classes">
          <span class="tm-big">{q.heroName}</span>
          {q.villainName && (
            <>
              {' '}<span class="muted">{t('contre', 'vs')}</span> <span class="tm-big">{q.villainName}</span>
            </>
          )}
        </p>
      )}
      {q.context.length > 0 && (
        <ul class="tm-context">
          {q.context.map((line, i) => <li key={i}>{line}</li>)}
        </ul>
      )}
      <p class="tm-prompt">{q.prompt}</p>
      <form class="row tm-answer" onSubmit={(e) => { e.preventDefault(); ctrl.submit(); }}>
        <input
          ref={field}
          value={ctrl.text}
          disabled={ctrl.grade !== null}
          aria-label={t('ta réponse', 'your answer')}
          inputMode="decimal"
          onInput={(e) => ctrl.setText((e.target as HTMLInputElement).value)}
        />
        {tx(unit) && <span class="tm-unit">{tx(unit)}</span>}
        <button type="submit" class="primary" disabled={!ctrl.canSubmit}>
          {t('Valider', 'Submit')} <kbd>{t('Entrée', 'Enter')}</kbd>
        </button>
      </form>
      {ctrl.grade && <Result ctrl={ctrl} />}
    </section>
  );
}

// The opponent's range (or hand) beside an equity question.
function Opponent({ ctrl }: { ctrl: TimedCtrl }) {
  const q = ctrl.question!;
  const weights = useMemo(() => {
    if (q.range) return q.range;
    const w = new Array<number>(169).fill(0);
    if (q.villainCls !== undefined) w[q.villainCls] = 1;
    return w;
  }, [q]);
  const actions = useMemo(() => [{ kind: 'raise' as const, label: q.range ? t('Dans la range', 'In the range') : t('Sa main', 'His hand') }], [q]);
  return (
    <section class="block tm-opponent" data-card="opponent">
      <div class="tm-label">{q.range ? t('Range adverse', 'Opponent’s range') : t('Main adverse', 'Opponent’s hand')}</div>
      <RangeGrid actions={actions} freqs={weightFreqs(weights)} reach={weights} reachFloor={0.005} hero={q.heroCls ?? null} cellSize={22} legend={false}
        ariaLabel={q.range ? t('Range adverse', 'Opponent’s range') : t('Main adverse', 'Opponent’s hand')} />
    </section>
  );
}

function ProgressChart({ days }: { days: ChartDay[] }) {
  const props = useMemo(() => {
    const maxS = Math.max(5, ...days.map((d) => d.seconds));
    return {
      xs: days.map((_, i) => i),
      lines: [{ values: days.map((d) => d.share * 100), colour: BRASS, width: 2, points: true }],
      bars: { values: days.map((d) => d.seconds), colour: '#5c6670aa', range: [0, maxS] as [number, number], ticks: [0, maxS], label: (v: number) => `${oneDecimal(v)} s` },
    };
  }, [days]);
  const last = days[days.length - 1];
  return (
    <>
      <LineChart
        xs={props.xs}
        xRange={[-0.5, days.length - 0.5]}
        lines={props.lines}
        bars={props.bars}
        width={640}
        height={170}
        margins={{ left: 44, right: 36, top: 10, bottom: 18 }}
        yRange={[0, 100]}
        yTicks={[0, 50, 100]}
        yLabel={(y) => whole(y) + percentSign()}
        xTicks={[]}
        xLabel={() => ''}
        xEnds={[shortDay(days[0].day), shortDay(last.day)]}
        hover={(i) => {
          const d = days[i];
          return (
            t(`${shortDay(d.day)} : ${pct(d.share)} justes dans les temps sur ${d.n}`, `${shortDay(d.day)}: ${pct(d.share)} correct in time out of ${d.n}`) +
            '\n' +
            t(`${shortDay(d.day)} : ${oneDecimal(d.seconds)} s par question`, `${shortDay(d.day)}: ${oneDecimal(d.seconds)} s per question`)
          );
        }}
        ariaLabel={t('Progression sur 30 jours', 'Progress over 30 days')}
      />
      <p class="tm-last" data-last-day>
        {t(
          `Dernier jour : ${pct(last.share)} justes dans les temps, ${oneDecimal(last.seconds)} s par question`,
          `Last day: ${pct(last.share)} correct in time, ${oneDecimal(last.seconds)} s per question`,
        )}
      </p>
    </>
  );
}

function Scores({ ctrl }: { ctrl: TimedCtrl }) {
  const s = ctrl.session;
  const st = ctrl.stats;
  const days = chartDays(ctrl.chartSource());
  const kinds = KINDS.filter((k) => (st.byKind[k.id]?.n ?? 0) > 0);
  return (
    <section class="block tm-scores" data-card="timed-scores">
      <div class="tm-score-row">
        <div class="tm-score">
          <span class="tm-label">{t('Cette session', 'This session')}</span>
          <span class="tm-figure" data-points>{whole(s.points)} pts</span>
          <span class="muted">{s.n > 0 ? t(`${s.ok}/${s.n} justes`, `${s.ok}/${s.n} correct`) : t('aucune réponse', 'no answers yet')}</span>
        </div>
        <div class="tm-score">
          <span class="tm-label">{t('Série', 'Streak')}</span>
          <span class="tm-figure" data-streak>{whole(ctrl.streak)}</span>
          <span class="muted">{t('record :', 'best:')} {whole(st.bestStreak)}</span>
        </div>
        <ul class="tm-by">
          {kinds.map((k) => {
            const x = st.byKind[k.id];
            return (
              <li key={k.id}>
                {tx(k.label)} <strong>{pct(x.ok / x.n)}</strong> {t('sur', 'out of')} {whole(x.n)} · {oneDecimal(x.ms / x.n / 1000)} s
              </li>
            );
          })}
        </ul>
      </div>
      <div class="tm-progress-head">
        <h3>{t('Progression', 'Progress')}</h3>
        <select value={ctrl.chartKind} aria-label={t('Exercices du graphique', 'Drills of the chart')} onChange={(e) => ctrl.setChartKind((e.target as HTMLSelectElement).value)}>
          <option value="all">{t('Tous les exercices', 'All drills')}</option>
          {KINDS.map((k) => <option key={k.id} value={k.id}>{tx(k.label)}</option>)}
        </select>
        <span class="muted tm-legend">{t('ligne : % de bonnes réponses dans les temps · barres : temps moyen par question', 'line: % correct answers in time · bars: average time per question')}</span>
        {st.days.length > 0 && <button data-reset onClick={ctrl.resetStats}>{t('Remettre à zéro', 'Reset')}</button>}
      </div>
      {days.length < 2 ? (
        <p class="muted" data-chart-empty>{t('La courbe apparaît après deux jours d’entraînement.', 'The chart appears after two days of training.')}</p>
      ) : (
        <div data-card="progress-chart"><ProgressChart days={days} /></div>
      )}
    </section>
  );
}

export function TimedPage({ ctrl }: { ctrl: TimedCtrl }) {
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const el = e.target as HTMLElement | null;
      if (ctrl.grade === null) return; // Enter in the field submits the form
      if (el && (el.tagName === 'SELECT' || (el.tagName === 'BUTTON' && !el.hasAttribute('data-next') && e.key === ' '))) return;
      if (ctrl.key(e.key)) e.preventDefault();
    };
    addEventListener('keydown', onKey);
    return () => removeEventListener('keydown', onKey);
  }, [ctrl]);
  const q = ctrl.question;
  return (
    <div class="drill-page timed-page" data-screen="chrono">
      <Drills ctrl={ctrl} />
      {q && (
        <div class={q.kind === 'eqRange' ? 'tm-main with-grid' : 'tm-main'}>
          <Question ctrl={ctrl} />
          {q.kind === 'eqRange' && <Opponent ctrl={ctrl} />}
        </div>
      )}
      <Scores ctrl={ctrl} />
    </div>
  );
}
