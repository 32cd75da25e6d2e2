// The final-table practice: its options and running score with the launch
// card, and the question on the shared drill table with the verdict, the
// compact correction and the actor's ICM range, chip range or risk premium.
import { oneDecimal, pct, pct1 } from '../../app/format';
import { t } from '../../app/i18n';
import { RangeGrid, RangeLegend } from '../../shared/range_grid/range_grid';
import type { GridAction } from '../../shared/range_grid/actions';
import { DrillTable, LaunchCard } from '../drill_table/view';
import type { DrillButton, DrillSeat } from '../drill_table/model';
import type { PracticeQuestion } from './api';
import type { FinalTableCtrl, PracticeGrid } from './ctrl';
import { Correction } from './correction';
import { FINAL_TABLE_REACH_FLOOR, playShares, premiumCells, premiumLegend } from './premium';

const PLAYERS = [0, 3, 4, 5, 6];

export function scoreText(ctrl: FinalTableCtrl): string {
  const s = ctrl.score;
  if (s.answers === 0) return '—';
  const p = Math.round((100 * s.correct) / s.answers);
  let out = t(`Session : ${p} % justes sur ${s.answers}`, `Session: ${p}% correct out of ${s.answers}`);
  if (s.traps > 0) out += t(` · ${s.traps} piège(s) ICM`, ` · ${s.traps} ICM trap(s)`);
  out += t(` · ${oneDecimal(s.lossBB)} BB équivalents perdus`, ` · ${oneDecimal(s.lossBB)} equivalent BB lost`);
  return out;
}

function Options({ ctrl }: { ctrl: FinalTableCtrl }) {
  return (
    <div class="ft-options">
      <div class="segmented" role="group" aria-label={t('Joueurs', 'Players')}>
        <span class="ft-opt-label">{t('Joueurs', 'Players')}</span>
        {PLAYERS.map((n) => (
          <button key={n} class={ctrl.players === n ? 'pressed' : ''} aria-pressed={ctrl.players === n} onClick={() => ctrl.setPractice(n, ctrl.trapsOnly)}>
            {n === 0 ? t('Tous', 'All') : String(n)}
          </button>
        ))}
      </div>
      <div class="segmented" role="group" aria-label={t('Mains', 'Hands')}>
        <span class="ft-opt-label">{t('Mains', 'Hands')}</span>
        <button class={ctrl.trapsOnly ? 'pressed' : ''} aria-pressed={ctrl.trapsOnly} onClick={() => ctrl.setPractice(ctrl.players, true)}>
          {t('Pièges ICM', 'ICM traps')}
        </button>
        <button class={!ctrl.trapsOnly ? 'pressed' : ''} aria-pressed={!ctrl.trapsOnly} onClick={() => ctrl.setPractice(ctrl.players, false)}>
          {t('Toutes', 'All')}
        </button>
      </div>
    </div>
  );
}

export function PracticeView({ ctrl }: { ctrl: FinalTableCtrl }) {
  return (
    <div class="ft-practice">
      <Options ctrl={ctrl} />
      <p class="ft-score">{scoreText(ctrl)}</p>
      <p class="muted">
        {t(
          '« Pièges ICM » : seulement les mains où la meilleure action change entre jetons et ICM. La main est tirée dans la range qui arrive vraiment à ce spot à l’équilibre ICM.',
          '“ICM traps”: only hands where the best action changes between chips and ICM. The hand is dealt from the range that actually reaches this spot at ICM equilibrium.',
        )}
      </p>
      {!ctrl.hasLibrary ? (
        <p class="ft-error" role="alert">{missingLibraryText()}</p>
      ) : (
        <LaunchCard
          text={t(
            'Tu es assis à la table finale, avec les vrais tapis de chacun et leur part du prize pool. La question est écrite sous la table, la range ICM s’affiche à droite après ta réponse (ou en permanence, au choix).',
            'You are seated at the final table, with everyone’s real stack and share of the prize pool. The question is written under the table; the ICM range appears on the right after you answer (or all the time, your choice).',
          )}
          onLaunch={() => ctrl.sit()}
        />
      )}
    </div>
  );
}

export const missingLibraryText = () =>
  t(
    'Les solutions ICM (public/icm) ne sont pas encore calculées ou n’ont pas pu être chargées.',
    'The ICM solutions (public/icm) have not been computed yet or could not be loaded.',
  );

// A node's actions as the range grid draws them (raises at the node's level).
export interface GridNode {
  level: number;
  actions: readonly { label: string; action: PracticeQuestion['actions'][number]['action']; size: number }[];
}

export function gridActions(q: GridNode): GridAction[] {
  return q.actions.map((a) => ({
    kind: a.action,
    size: a.action === 'fold' || a.action === 'check' ? undefined : a.size,
    raiseLevel: a.action === 'raise' || a.action === 'allin' ? q.level + 1 : undefined,
    label: a.label,
  }));
}

// Per class, the shares of every action but the fold (what the grid colours).
export function freqsOf(q: GridNode, strat: readonly number[]): number[][] {
  const k = q.actions.length;
  return Array.from({ length: 169 }, (_, c) => Array.from({ length: k }, (_, a) => strat[a * 169 + c]));
}

function seatsOf(q: PracticeQuestion): DrillSeat[] {
  return q.seats.map((s, i) => ({
    position: s.name,
    stack: s.behind,
    bet: s.bet,
    cards: i === q.actor ? 'hero' : s.folded ? 'none' : 'backs',
    folded: s.folded,
    hero: i === q.actor,
    action: i === q.actor ? undefined : s.last || undefined,
    tag: i === q.n - 2 ? 'SB' : i === q.n - 1 ? 'BB' : undefined,
    note: t(`${pct1(s.share)} du prize pool`, `${pct1(s.share)} of the prize pool`),
  }));
}

function PlayShares({ q }: { q: PracticeQuestion }) {
  return (
    <p class="muted">
      {t(
        `Mains jouées ici : ${pct(q.playIcm)} en ICM, ${pct(q.playChip)} en jetons (sur les mains qui arrivent à ce spot).`,
        `Hands played here: ${pct(q.playIcm)} under ICM, ${pct(q.playChip)} in chips (over the hands that reach this spot).`,
      )}
    </p>
  );
}

// The grid shown once the range is visible: one solution's actions, or the
// risk premium between them with its own legend.
function ShownGrid({ q, grid }: { q: PracticeQuestion; grid: PracticeGrid }) {
  if (grid === 'premium') {
    const fold = q.actions.findIndex((a) => a.action === 'fold');
    const cells = premiumCells(playShares(q.icmStrat, fold), playShares(q.chipStrat, fold));
    return (
      <>
        <RangeGrid actions={gridActions(q)} freqs={freqsOf(q, q.icmStrat)} reach={q.reach} reachFloor={FINAL_TABLE_REACH_FLOOR}
          backgrounds={cells.backgrounds} titles={cells.titles} hero={q.cls} cellSize={18} legend={false} />
        <RangeLegend entries={premiumLegend(false)} />
      </>
    );
  }
  const strat = grid === 'icm' ? q.icmStrat : q.chipStrat;
  return <RangeGrid actions={gridActions(q)} freqs={freqsOf(q, strat)} reach={q.reach} reachFloor={FINAL_TABLE_REACH_FLOOR} hero={q.cls} cellSize={18} />;
}

const GRIDS: { id: PracticeGrid; label: [string, string] }[] = [
  { id: 'icm', label: ['Range ICM', 'ICM range'] },
  { id: 'chip', label: ['Range en jetons', 'Chip range'] },
  { id: 'premium', label: ['Range ICM − jetons', 'ICM − chips range'] },
];

export function PracticeTable({ ctrl }: { ctrl: FinalTableCtrl }) {
  const q = ctrl.question;
  const a = ctrl.answer;
  const title = t('Table finale · S’entraîner', 'Final table · Practice');
  if (!q) {
    return (
      <DrillTable
        title={title}
        seats={[]}
        heroCards={[]}
        button={-1}
        buttons={[]}
        answered={false}
        onAnswer={() => {}}
        empty={ctrl.hasLibrary ? t('Chargement des solutions de table finale…', 'Loading the final table solutions…') : missingLibraryText()}
        quit={() => ctrl.stand()}
      />
    );
  }
  const eyebrow =
    (q.review ? t('Révision · ', 'Review · ') : '') +
    t(`Table finale · ${q.n} joueurs`, `Final table · ${q.n} players`) +
    ` · ${t(q.profileText.fr, q.profileText.en)} · ` +
    t(`ante BB ${oneDecimal(q.ante)} BB`, `BB ante ${oneDecimal(q.ante)} BB`);
  const call = q.toCall > 0 ? t(`, ${oneDecimal(q.toCall)} BB à payer`, `, ${oneDecimal(q.toCall)} BB to call`) : '';
  const question = t(
    `Tu es ${q.seat} avec ${q.className}, ${oneDecimal(q.heroStack)} BB${call}. Que fais-tu en ICM ?`,
    `You are ${q.seat} with ${q.className}, ${oneDecimal(q.heroStack)} BB${call}. What do you do under ICM?`,
  );
  const buttons: DrillButton[] = q.actions.map((x) => ({ label: x.label, kind: x.kind === 'fold' ? 'other' : x.kind }));
  let verdict = null;
  if (a) {
    const [text, colour] = a.ok
      ? [t('Juste en ICM', 'Correct under ICM'), '#9FD3A8']
      : a.trap
        ? [t('Piège ICM : bonne réponse en jetons, mauvaise en table finale', 'ICM trap: right answer in chips, wrong at the final table'), '#E6A0A0']
        : [t('Erreur', 'Mistake'), '#F0B26E'];
    const loss = a.ok ? '' : t(` · ${a.lossText} du prize pool (≈ ${oneDecimal(a.lossBB)} BB au prorata)`, ` · ${a.lossText} of the prize pool (≈ ${oneDecimal(a.lossBB)} BB pro rata)`);
    verdict = (
      <span class="ft-verdict" style={{ color: colour }}>
        {text}
        {loss}
      </span>
    );
  }
  const gridTitle = `${t(...(GRIDS.find((g) => g.id === ctrl.grid)!.label))} · ${q.seat}`;
  return (
    <DrillTable
      title={title}
      seats={seatsOf(q)}
      heroCards={q.cards}
      button={q.n >= 3 ? q.n - 3 : -1}
      pot={q.pot}
      felt="bordeaux"
      eyebrow={eyebrow}
      situation={`${q.path} · ${t(`ta part du prize pool au début du coup : ${pct1(q.heroShare)}`, `your share of the prize pool at the start of the hand: ${pct1(q.heroShare)}`)}`}
      question={question}
      buttons={buttons}
      answered={!!a}
      chosen={a?.chosen ?? null}
      best={[q.bestIcm]}
      onAnswer={(i) => ctrl.choose(i)}
      verdict={verdict}
      next={a ? { label: t('Main suivante', 'Next hand'), run: () => ctrl.next() } : null}
      score={scoreText(ctrl)}
      range={{
        title: gridTitle,
        draw: (hidden) =>
          hidden ? (
            <RangeGrid actions={gridActions(q)} freqs={freqsOf(q, q.icmStrat)} hero={q.cls} hidden cellSize={18} legend={false} />
          ) : (
            <ShownGrid q={q} grid={ctrl.grid} />
          ),
        footer: (
          <div class="segmented" role="group">
            {GRIDS.map((g) => (
              <button key={g.id} class={ctrl.grid === g.id ? 'pressed' : ''} aria-pressed={ctrl.grid === g.id} onClick={() => ctrl.setGrid(g.id)}>
                {t(...g.label)}
              </button>
            ))}
          </div>
        ),
      }}
      correction={
        a ? (
          <>
            <Correction data={ctrl.correction} compact />
            <PlayShares q={q} />
          </>
        ) : null
      }
      quit={() => ctrl.stand()}
    />
  );
}
